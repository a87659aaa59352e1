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

} // namespace bv
