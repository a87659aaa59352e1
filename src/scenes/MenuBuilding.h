#pragma once
// Building steps shared by the start-up, menu and blocked-profile scenes: the UI canvas, the
// loading overlay, the layer that holds the dialogs with the scene's backdrop, and a dialog
// panel with a title, a message and one button.
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <string>

namespace bv
{

class Button;
class Image;
class Text;

/// Draw orders of the UI layers (Canvas::sortingOrder).
inline constexpr int kSceneUiOrder = 0;
inline constexpr int kDialogsOrder = 50;
inline constexpr int kLoadingOrder = 100;

/// A full-screen canvas object in the given draw order.
Ref<GameObject> AddCanvas(const std::string& name, int sortingOrder);
/// The scene's LoadingScreen with its hidden overlay, and the store notice.
void AddLoadingScreen();
/// The band at the top that says progress is not being saved (StoreNotice), hidden.
void AddStoreNotice();
/// The layer dialogs live on; with `withSplashScreen` it starts with the scene's backdrop.
Ref<GameObject> AddDialogsLayer(bool withSplashScreen);

/// A number badge: the disc its counter shows and hides, and the number on it.
struct BadgeParts
{
    Ref<GameObject> label;
    Ref<Text> text;
};

/// A badge on the top right corner of `parent`, moved by `offset`; hidden until counted.
BadgeParts AddBadge(Transform* parent, Vec2 offset = {});

/// The parts of a dialog built by AddDialogPanel.
struct DialogParts
{
    Ref<GameObject> root;   // full screen, hidden until the dialog opens
    Ref<GameObject> shadow; // the dialog's own dimming backdrop (hidden)
    Ref<GameObject> panel;
    Ref<Text> title;
    Ref<Text> message;
    Ref<Button> button;
    Ref<Text> buttonText;
};

struct DialogPanelSettings
{
    Vec2 size{900.0f, 900.0f};
    Color buttonColor{0.3f, 0.77f, 0.44f, 1.0f};
    std::string buttonName = "btn_ok";
    float titleSize = 72.0f;
    float messageSize = 46.0f;
    /// Hidden until opened; a dialog that opens itself when it starts stays active.
    bool startHidden = true;
};

/// A dialog under `layer`: a shadow, a panel with a title, a message and one button.
DialogParts AddDialogPanel(const std::string& name, Transform* layer,
                           const DialogPanelSettings& settings);

} // namespace bv
