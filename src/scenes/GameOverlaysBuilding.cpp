/*
 * Adds what lies over a game scene's HUD: the vibration controller, a gear button with a settings
 * panel that slides in beside it, and the tip on a canvas of its own. The builders create the
 * objects, hand references to MenuPanel and TipScreen, and bind the buttons to their methods. Both
 * panels are shown and hidden by an animator that follows a boolean named "Unhide". These
 * animators run on unscaled time, so they do not depend on the game's time scale.
 */
#include "scenes/GameOverlaysBuilding.h"

#include "art/Catalogue.h"
#include "art/Colors.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"
#include "hud/MenuPanel.h"
#include "hud/TipScreen.h"
#include "scenes/GameAids.h"
#include "scenes/GameHudBuilding.h"
#include "scenes/MenuBuilding.h"
#include "scenes/MenuDialogsBuilding.h"
#include "scenes/SceneBuilding.h"
#include "services/Localization.h"
#include "services/OnButtonClickTrigger.h"
#include "services/UISwitcher.h"
#include "services/VibrationController.h"

namespace bv
{

namespace
{

// ---- Scene settings (canvas reference units) ------------------------------------------
// The gear button stands in the bottom right corner above the skip button, level with the exit
// button on the left: stacked over the exit button it covered the board's corner.
constexpr float kGearSize = 84.0f;
constexpr float kGearGap = 22.0f;
// The panel slides in from the right beside the gear, and out again.
constexpr Vec2 kPanelSize{470.0f, 470.0f};
constexpr float kPanelGap = 24.0f;
// Far enough to clear the screen: the panel's left edge stands inset + 84 + 24 + 470 = inset + 578
// from the right side, so 900 hides it for insets below 322. A wider panel may need more.
constexpr float kPanelOut = 900.0f;
constexpr float kSlideSeconds = 0.2f;
constexpr Vec2 kSwitcherSize{420.0f, 120.0f};
// Rows of 120 with gaps of 20 begin at 25, 165 and 305 and end at 425, inside the panel's height
// of 470.
constexpr float kSwitcherStep = 140.0f;
// The tip shows in the scene built when the player has played this many games: the second
// game, once the first one's tutorial has shown how to play.
constexpr int kTipGameNumber = 1;
constexpr Vec2 kTipSize{900.0f, 760.0f};
// Over the dialogs, which sort at 50, and under the flying icons at 60.
constexpr int kTipCanvasOrder = 55;
// ----------------------------------------------------------------------------------------

void AddVibration()
{
    GameObject::Create("VibrationController")->AddComponent<VibrationController>();
}

// Builds a cycle of four states: Hidden, SlideIn, Shown, SlideOut. Hidden and Shown hold a
// position, while the two slides move between them.
Animator& AddSlideAnimator(GameObject& panel)
{
    auto& animator = panel.AddComponent<Animator>();
    animator.unscaledTime = true;
    const float t = kSlideSeconds;
    // With equal ends and length 0 the two keys coincide, which gives a still pose; this is how
    // Hidden and Shown are made.
    const auto clip = [](const char* name, float from, float to, float length)
    {
        return AnimationClip{.name = name,
                             .length = length,
                             .curves = {{AnimProperty::PositionX, {{0.0f, from}, {length, to}}}}};
    };
    for (AnimationClip c :
         {clip("Hidden", kPanelOut, kPanelOut, 0.0f), clip("Shown", 0.0f, 0.0f, 0.0f),
          clip("SlideIn", kPanelOut, 0.0f, t), clip("SlideOut", 0.0f, kPanelOut, t)})
        animator.states[c.name] = c;
    animator.defaultState = "Hidden";
    // "Unhide" is read in the resting states alone. If it turns false during SlideIn, the slide
    // still finishes, and Shown then leads to SlideOut, so the panel never jumps in mid-move.
    animator.transitions = {
        {.from = "Hidden", .to = "SlideIn", .boolName = "Unhide", .boolValue = true},
        {.from = "SlideIn", .to = "Shown", .atEnd = true},
        {.from = "Shown", .to = "SlideOut", .boolName = "Unhide", .boolValue = false},
        {.from = "SlideOut", .to = "Hidden", .atEnd = true}};
    return animator;
}

UISwitcher& AddPanelSwitcher(Transform* panel, int row, const std::string& name, art::Icon icon,
                             const std::string& labelKey)
{
    const UIRect rect = TopRect({0.0f, -(25.0f + row * kSwitcherStep)}, kSwitcherSize);
    const ToggleParts toggle = AddSettingToggle(name, panel, rect, icon, labelKey);
    // The switcher goes on the same object as the toggle's Button; AddMenuPanel relies on this
    // when it looks the Button up from the switcher.
    auto& switcher = toggle.button->gameObject().AddComponent<UISwitcher>();
    switcher.offMark = toggle.offMark;
    return switcher;
}

void AddMenuPanel(Transform* root)
{
    const GameAidsSettings aids{};
    // The same sums as for the exit button, mirrored to the right side, which keeps the two level.
    const float inset = aids.buttonsFromSide + (aids.buttonSize - kGearSize) / 2.0f;
    const float gearBottom = aids.buttonsFromBottom + aids.buttonSize + kGearGap;
    Button& gear =
        AddHudIconButton("btn_menuPanel", root,
                         AnchoredRect({1.0f, 0.0f}, {-inset, gearBottom}, {kGearSize, kGearSize}),
                         art::Icon::Gear, art::kPanelColor);

    // Anchored to the bottom right corner like the gear, with its right edge 24 units left of the
    // gear and the same lower edge. This is the Shown position, offset 0 of the slide.
    Ref<GameObject> panel = AddUi(
        "MenuPanel", root,
        AnchoredRect({1.0f, 0.0f}, {-(inset + kGearSize + kPanelGap), gearBottom}, kPanelSize));
    panel->AddComponent<Image>().sprite = art::Panel();
    Transform* p = &panel->transform();
    auto& menu = panel->AddComponent<MenuPanel>();
    menu.m_animator = AddSlideAnimator(*panel).RefAs<Animator>();

    UISwitcher& music =
        AddPanelSwitcher(p, 0, "switcher_music", art::Icon::Sound, "dlg_settings_music");
    // The three switchers are built alike, and this flag tells them apart. Each gets exactly one
    // such flag.
    music.isMusicController = true;
    UISwitcher& sounds =
        AddPanelSwitcher(p, 1, "switcher_sounds", art::Icon::Sound, "dlg_settings_sounds");
    sounds.isSoundsController = true;
    UISwitcher& vibration =
        AddPanelSwitcher(p, 2, "switcher_vibration", art::Icon::Grid, "dlg_settings_vibration");
    vibration.isVibrationController = true;
    menu.m_musicSwitcher = music.RefAs<UISwitcher>();
    menu.m_soundsSwitcher = sounds.RefAs<UISwitcher>();
    menu.m_vibrationSwitcher = vibration.RefAs<UISwitcher>();

    const Ref<MenuPanel> ref = menu.RefAs<MenuPanel>();
    BindButton(gear, ref, &MenuPanel::UnhideMenu);
    // The lookup result is used without a test, so each switcher must share its object with a
    // Button.
    BindButton(*music.gameObject().GetComponent<Button>(), ref, &MenuPanel::OnMusicSwitcherDown);
    BindButton(*sounds.gameObject().GetComponent<Button>(), ref, &MenuPanel::OnSoundsSwitcherDown);
    BindButton(*vibration.gameObject().GetComponent<Button>(), ref,
               &MenuPanel::OnVibrationSwitcherDown);
}

void AddTipScreen()
{
    Ref<GameObject> canvas = AddCanvas("TipCanvas", kTipCanvasOrder);
    Ref<GameObject> tip = AddUi(kTipScreenName, &canvas->transform(), StretchedRect());
    // The panel is not built hidden, because its own animator takes care of that by holding it at
    // scale 0.
    DialogParts parts =
        AddDialogPanel("Tip", &tip->transform(),
                       {.size = kTipSize, .buttonName = kTipOkButtonName, .startHidden = false});
    // The parts are references that may be empty, so each is tested, and an absent one simply gets
    // no text.
    if (Text* title = parts.title.Get())
    {
        title->SetText(Localization::Get("tip_screen_title"));
        title->wrap = false;
        title->minFontSize = 44.0f;
    }
    if (Text* message = parts.message.Get())
        message->SetText(Localization::Get("tip_screen_message"));
    if (Text* button = parts.buttonText.Get())
        button->SetText(Localization::Get("btn_ok"));
    auto& screen = tip->AddComponent<TipScreen>();
    screen.gameNubmer = kTipGameNumber;
    screen.m_shadow = parts.shadow;
    screen.m_panel = parts.panel;
    auto& animator = parts.panel->AddComponent<Animator>();
    animator.unscaledTime = true;
    AnimationClip hidden{.name = "Hidden", .curves = {{AnimProperty::Scale, {{0.0f, 0.0f}}}}};
    AnimationClip shown{.name = "Shown",
                        .length = 0.18f,
                        .curves = {{AnimProperty::Scale, {{0.0f, 0.8f}, {0.18f, 1.0f}}}}};
    animator.states[hidden.name] = hidden;
    animator.states[shown.name] = shown;
    animator.defaultState = hidden.name;
    // Neither transition waits for a clip to end. Opening grows from 0.8 to 1 in 0.18 s, while
    // closing drops to scale 0 at once.
    animator.transitions = {
        {.from = "Hidden", .to = "Shown", .boolName = "Unhide", .boolValue = true},
        {.from = "Shown", .to = "Hidden", .boolName = "Unhide", .boolValue = false}};
    screen.m_animator = animator.RefAs<Animator>();
    if (Button* button = parts.button.Get())
        BindButton(*button, screen.RefAs<TipScreen>(), &TipScreen::CloseTip);
}

} // namespace

// The menu panel alone is placed on `root`; the other two create objects of their own.
void AddGameOverlays(Transform* root)
{
    AddVibration();
    AddMenuPanel(root);
    AddTipScreen();
}

} // namespace bv
