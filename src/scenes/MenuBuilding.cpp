/*
 * Assembles the UI objects that several scenes start from: root canvases, the loading overlay, the
 * notice band, badges, the layer for dialogs and a one-button dialog panel. AddCanvas makes the
 * root of the layers, and the other builders hang images and texts under such a root or under a
 * parent they are given. Parts that must appear later are switched off once they are built, and
 * references to them go to a component or back to the caller in a parts struct.
 */
#include "scenes/MenuBuilding.h"

#include "art/Catalogue.h"
#include "art/Colors.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "scenes/SceneBuilding.h"
#include "services/LoadingScreen.h"
#include "services/Localization.h"
#include "services/OnButtonClickTrigger.h"
#include "services/SplashScreen.h"
#include "services/StoreNotice.h"

namespace bv
{

namespace
{

// ---- Layout ----------------------------------------------------------------------------
// How dark the backdrops are.
constexpr float kShadeAlpha = 0.72f;
constexpr float kLoadingAlpha = 0.85f;
// Dialog parts, reference units from the panel's top and bottom edges.
constexpr float kTitleTop = 70.0f;
constexpr float kTitleHeight = 110.0f;
constexpr float kMessageTop = 210.0f;
constexpr float kMessageSideMargin = 70.0f;
constexpr float kButtonBottom = 70.0f;
constexpr Vec2 kButtonSize{520.0f, 150.0f};
// ----------------------------------------------------------------------------------------

Image& AddShade(GameObject& object, float alpha)
{
    // The backdrops share one near-black tint and differ in opacity: 0.72 behind dialogs, 0.85 for
    // loading and the store notice.
    auto& image = object.AddComponent<Image>();
    image.color = Color{0.02f, 0.03f, 0.06f, alpha};
    return image;
}

} // namespace

Ref<GameObject> AddCanvas(const std::string& name, int sortingOrder)
{
    Ref<GameObject> canvas = GameObject::Create(name);
    canvas->AddComponent<Canvas>().sortingOrder = sortingOrder;
    // The rect is handed over ready-made, so the canvas fills the screen and children with
    // stretched rects have a full-size parent to follow.
    canvas->AddComponentInstance(std::make_shared<UIRect>(StretchedRect()));
    return canvas;
}

void AddLoadingScreen()
{
    Ref<GameObject> canvas = AddCanvas("LoadingScreen", kLoadingOrder);
    auto& screen = canvas->AddComponent<LoadingScreen>();
    Ref<GameObject> overlay = AddUi("LoadingOverlay", &canvas->transform(), StretchedRect());
    AddShade(*overlay, kLoadingAlpha);
    UIRect label;
    label.size = {800.0f, 120.0f};
    AddText(*AddUi("txt_loading", &overlay->transform(), label), Localization::Get("lbl_loading"),
            64.0f, art::kText, true)
        .minFontSize = 40.0f;
    // The overlay alone is switched off. The LoadingScreen component sits on the canvas above it,
    // which stays active, and reaches the overlay through m_loadingScreen.
    overlay->SetActive(false);
    screen.m_loadingScreen = overlay;
    // Every scene with a loading overlay also tells the player when nothing is being saved.
    AddStoreNotice();
}

void AddStoreNotice()
{
    // One above the loading canvas, 101 against 100, so the band is drawn over the loading
    // overlay.
    Ref<GameObject> canvas = AddCanvas("StoreNotice", kLoadingOrder + 1);
    auto& notice = canvas->AddComponent<StoreNotice>();
    Ref<GameObject> band =
        AddUi("StoreNoticeBand", &canvas->transform(), TopRect({0.0f, 0.0f}, {1080.0f, 90.0f}));
    AddShade(*band, kLoadingAlpha);
    AddText(*AddUi("txt_progressNotSaved", &band->transform(), StretchedRect()),
            Localization::Get(StoreNotice::kTextKey), 30.0f, art::kText, true);
    band->SetActive(false);
    notice.m_notice = band;
}

BadgeParts AddBadge(Transform* parent, Vec2 offset)
{
    constexpr float kBadgeSize = 58.0f;
    UIRect rect = AnchoredRect({1.0f, 1.0f}, {-14.0f + offset.x, -10.0f + offset.y},
                               {kBadgeSize, kBadgeSize});
    // The pivot is the badge's own top right corner, so with no offset that corner lies 14 left of
    // and 10 below the parent's corner.
    rect.pivot = {1.0f, 1.0f};
    Ref<GameObject> label = AddUi("img_badge", parent, rect);
    auto& disc = label->AddComponent<Image>();
    disc.color = art::kNegative;
    // Half of 58 rounds the square into a full disc.
    disc.cornerRadius = kBadgeSize / 2.0f;
    // The badge lies over its parent, so neither the disc nor the number may take presses meant
    // for what is below.
    disc.raycastTarget = false;
    Text& number = AddText(*AddUi("txt_badge", &label->transform(), StretchedRect()), "", 34.0f,
                           art::kText, true);
    number.wrap = false;
    number.minFontSize = 18.0f;
    number.raycastTarget = false;
    label->SetActive(false);
    return {label, number.RefAs<Text>()};
}

Ref<GameObject> AddDialogsLayer(bool withSplashScreen)
{
    Ref<GameObject> layer = AddCanvas("Dialogs", kDialogsOrder);
    if (withSplashScreen)
    {
        // Created before the caller can add a dialog, so the backdrop is the layer's first child.
        // It has its own canvas at the layer's order, and SplashScreen is given that canvas and
        // the shade's image.
        Ref<GameObject> splash = AddUi("SplashScreen", &layer->transform(), StretchedRect());
        auto& backdrop = splash->AddComponent<SplashScreen>();
        backdrop.m_canvas = splash->AddComponent<Canvas>().RefAs<Canvas>();
        backdrop.m_canvas->sortingOrder = kDialogsOrder;
        Ref<GameObject> shade = AddUi("Shade", &splash->transform(), StretchedRect());
        backdrop.m_image = AddShade(*shade, kShadeAlpha).RefAs<Image>();
        shade->SetActive(false);
    }
    return layer;
}

DialogParts AddDialogPanel(const std::string& name, Transform* layer,
                           const DialogPanelSettings& settings)
{
    DialogParts parts;
    parts.root = AddUi(name, layer, StretchedRect());
    parts.shadow = AddUi(name + "_Shadow", &parts.root->transform(), StretchedRect());
    AddShade(*parts.shadow, kShadeAlpha);
    parts.shadow->SetActive(false);

    UIRect panelRect;
    panelRect.size = settings.size;
    parts.panel = AddUi(name + "_Panel", &parts.root->transform(), panelRect);
    parts.panel->AddComponent<Image>().sprite = art::Panel();
    Transform* panel = &parts.panel->transform();

    // Both side margins come off the width: a 900 wide panel leaves 760 for the title and the
    // message.
    const float innerWidth = settings.size.x - 2.0f * kMessageSideMargin;
    Text& title =
        AddText(*AddUi("txt_title", panel, TopRect({0.0f, -kTitleTop}, {innerWidth, kTitleHeight})),
                "", settings.titleSize, art::kText, true);
    title.minFontSize = settings.titleSize * 0.5f;
    parts.title = title.RefAs<Text>();
    // The space between the message's top and the button, less a gap of 40: a 900 tall panel gives
    // 900 - 210 - 70 - 150 - 40 = 430. A panel of 470 leaves nothing.
    const float messageHeight =
        settings.size.y - kMessageTop - kButtonBottom - kButtonSize.y - 40.0f;
    auto& message = AddText(
        *AddUi("txt_message", panel, TopRect({0.0f, -kMessageTop}, {innerWidth, messageHeight})),
        "", settings.messageSize, art::kTextDim, false);
    message.minFontSize = settings.messageSize * 0.6f;
    parts.message = message.RefAs<Text>();

    UIRect buttonRect;
    // Anchor and pivot are both at the bottom centre, so the button keeps its 70 units from the
    // bottom edge whatever the panel's height.
    buttonRect.anchor = {0.5f, 0.0f};
    buttonRect.pivot = {0.5f, 0.0f};
    buttonRect.position = {0.0f, kButtonBottom};
    buttonRect.size = kButtonSize;
    Ref<GameObject> button = AddUi(settings.buttonName, panel, buttonRect);
    auto& face = button->AddComponent<Image>();
    face.sprite = art::ButtonBackground();
    face.color = settings.buttonColor;
    parts.button = button->AddComponent<Button>().RefAs<Button>();
    button->AddComponent<OnButtonClickTrigger>();
    Text& buttonText =
        AddText(*AddUi("txt_" + settings.buttonName, &button->transform(), StretchedRect()), "",
                56.0f, art::kText, true);
    buttonText.wrap = false;
    buttonText.minFontSize = 32.0f;
    parts.buttonText = buttonText.RefAs<Text>();
    // Switching the root off hides the whole tree at once. The shadow was switched off on its own,
    // so it stays hidden when the root is activated again.
    if (settings.startHidden)
        parts.root->SetActive(false);
    return parts;
}

} // namespace bv
