#pragma once
// The menu's language dialog: a panel with its title, the list the dialog fills with one
// button per language, and a close button.
#include "engine/Math.h"
#include "engine/Ref.h"

namespace bv
{

class DlgLocalization;
class Transform;

/// Builds the dialog, hidden, on a dialogs layer of its own above the scene's.
Ref<DlgLocalization> AddLocalizationDialog();
/// A small button at `position` (from the top centre of `parent`) that opens the scene's
/// language dialog; it shows the current language's short name. The settings dialog and the
/// profile tab will carry the language buttons; until then this one does.
void AddLanguageButton(Transform* parent, Vec2 position);

} // namespace bv
