#pragma once
// The games tab's card template (the four faces of a game's card) and the tab itself inside a
// tab page of the menu's strip.
#include "engine/Ref.h"

namespace bv
{

class GameObject;
class TabGames;
class Transform;

/// The games tab on `page`: a scroll view filling it and the hidden card template.
TabGames& AddGamesTab(GameObject& page);

} // namespace bv
