#pragma once
// The shop: its tab (gems, gold and task packs in one scrolling page) and the confirm
// dialogs of its purchases (gold, task pack, speeding up a box), registered with the menu's
// dialogs.
#include "engine/Ref.h"

namespace bv
{

class GameObject;
class MainMenuDialogs;
class TabShop;
class Transform;

/// Builds the shop's confirm dialogs on `layer` and registers them in `dialogs`.
void AddShopDialogs(Transform* layer, MainMenuDialogs& dialogs);

/// Builds the shop tab on its page of the menu's tab strip.
TabShop& AddShopTab(GameObject& page);

} // namespace bv
