#pragma once
// The main menu's dialogs (help, name, level-up, rating, task removal, settings, exit, games
// preview, language) with their registry MainMenuDialogs, the settings button of the header, and
// the scene's short message; the start-up scene's terms links. And the short opening animation
// every dialog built here plays.
#include "art/Catalogue.h"
#include "engine/Ref.h"

#include <string>

namespace bv
{

class Animator;
class Button;
class DlgLvlUp;
class DlgUpdateTerms;
class GameObject;
class Transform;
class UIRect;
struct DialogParts;

/// Builds the menu's dialogs on `layer`; the settings button goes on `root` (the menu's UI).
/// Returns the level-up dialog, which the menu's entry opens.
Ref<DlgLvlUp> AddMenuDialogs(Transform* layer, Transform* root);

/// The scene's short message (PopUpText) over the dialogs.
void AddShortMessage();

/// The terms and privacy links under the terms dialog's message.
void AddUpdateTermsLinks(const DialogParts& parts, DlgUpdateTerms& dialog);

/// A settings toggle: a button with an icon, a label (the text of `labelKey`) and an "off"
/// mark, its first child, which the toggle's owner shows while the setting is off.
struct ToggleParts
{
    Button* button = nullptr;
    Ref<GameObject> offMark;
};
ToggleParts AddSettingToggle(const std::string& name, Transform* panel, const UIRect& rect,
                             art::Icon icon, const std::string& labelKey);

/// A short scale-in as the dialog opens; its end calls DlgHasBeenOpened.
void AddOpeningAnimation(GameObject& dialogRoot);
/// The same scale-in over `seconds` from `startScale`, for a dialog that adds clips of its own
/// to the animator.
Animator& AddOpeningAnimation(GameObject& dialogRoot, float seconds, float startScale);

} // namespace bv
