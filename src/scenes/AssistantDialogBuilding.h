#pragma once
// The assistant's dialog in the main menu, opened by the menu's assistant button.
#include "engine/Ref.h"

namespace bv
{

class DlgAssistant;
class GameObject;
class Transform;

/// The dialog under `layer` with its cards; `openButton` (the menu's assistant button) gets
/// the press that opens it.
Ref<DlgAssistant> AddAssistantDialog(Transform* layer, const Ref<GameObject>& openButton);

} // namespace bv
