/*
 * Builds a game scene's HUD out of UI objects and wires their components together. AddGameHud
 * makes the canvas with its GameHud, then AddGameUI creates the controller, and the helpers
 * connect the dialogs, the exit button, the score and the effects to it. Each helper creates its
 * objects first and then stores references to them in the component that will use them. The
 * animations are small state machines made here too, and their state and trigger names are plain
 * strings, so a renamed one must be changed wherever it is used. The icon helpers near the end
 * also serve the other scene builders.
 */
#include "scenes/GameHudBuilding.h"

#include "art/Catalogue.h"
#include "art/Colors.h"
#include "core/GameController.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "hud/AchievementCompletedPanel.h"
#include "hud/DlgExitGame.h"
#include "hud/FlyObjectsEffect.h"
#include "hud/FlyableObject.h"
#include "hud/GameHud.h"
#include "hud/GameUIController.h"
#include "hud/ScoreImage.h"
#include "progression/GameStatistics.h"
#include "progression/TaskObject.h"
#include "scenes/GameAids.h"
#include "scenes/GameDialogsBuilding.h"
#include "scenes/GameOverlaysBuilding.h"
#include "scenes/MenuBuilding.h"
#include "scenes/SceneBuilding.h"
#include "services/Localization.h"
#include "services/OnButtonClickTrigger.h"

#include <fmt/format.h>

#include <memory>
#include <string>

namespace bv
{

namespace
{

// ---- Layout (canvas reference units) --------------------------------------------------
// Exit and task info stand above the aids' buttons in the bottom corners (centred on them);
// the top corners belong to the header's slots, which some boards push out to the edges.
constexpr float kCornerButtonSize = 84.0f;
constexpr float kCornerButtonGap = 22.0f; // above the aid's button
// The score: shrinks to this size while past the record, and pulses on every such score.
constexpr float kScoreMinFontSize = 70.0f;
constexpr float kRecordPulseSeconds = 0.25f;
constexpr float kRecordPulseScale = 1.12f;
// The floating text of a scoring move, over the board (from the screen's centre).
constexpr Vec2 kAddedScorePosition{0.0f, 180.0f};
constexpr Vec2 kAddedScoreSize{560.0f, 140.0f};
constexpr float kAddedScoreFontSize = 90.0f;
constexpr float kComboSeconds = 1.0f;
// The achievement banner drops in from the top, stays, and goes back up.
constexpr Vec2 kBannerSize{980.0f, 220.0f};
constexpr float kBannerTop = 30.0f;
constexpr float kBannerInSeconds = 0.3f;
constexpr float kBannerStaySeconds = 1.8f;
constexpr float kBannerOutSeconds = 0.3f;
constexpr float kBannerIconSize = 180.0f;
constexpr float kBannerStarSize = 48.0f;
constexpr int kBannerStars = 3;
constexpr Color kStarOff = Color::Rgb(70, 78, 106);
// Flying coins and experience.
constexpr int kFlyMaxCount = 10;
constexpr float kFlySpawnDelay = 0.06f;
constexpr float kFlyIconSize = 84.0f;
// Canvases over the game's own and the task's (5): effects under the dialogs (50), the
// flying icons over them.
constexpr int kEffectsCanvasOrder = 10;
constexpr int kFlyCanvasOrder = 60;
// ----------------------------------------------------------------------------------------

void BuildCornerButtons(Transform* root, GameUIController& ui)
{
    // Default settings are read for the size and place of the aid button under this one. Adding
    // half the difference of the widths centres the two: an aid button 120 wide standing 40 from
    // the side would give an inset of 40 + (120 - 84) / 2 = 58. The gear in the bottom right
    // corner uses the same sums with its own constants, so the two buttons stay level while those
    // constants agree.
    const Vec2 size{kCornerButtonSize, kCornerButtonSize};
    const GameAidsSettings aids{};
    const float inset = aids.buttonsFromSide + (aids.buttonSize - kCornerButtonSize) / 2.0f;
    const float bottom = aids.buttonsFromBottom + aids.buttonSize + kCornerButtonGap;
    Button& exit =
        AddHudIconButton("btn_exitGame", root, AnchoredRect({0.0f, 0.0f}, {inset, bottom}, size),
                         art::Icon::Pause, art::kPanelColor);
    // The click handler lives on the button's own object. BindButton keeps a reference that is
    // checked on each click, so a click after the component is gone does nothing.
    auto& exitButton = exit.gameObject().AddComponent<ExitGame_btn>();
    BindButton(exit, exitButton.RefAs<ExitGame_btn>(), &ExitGame_btn::OnBtnDown);
    // The controller gets the object rather than the Button, because showing it later means
    // activating the object that is switched off below.
    ui.m_exitGameBtn = exit.gameObject().SelfRef();
    // Shown by the controller once the game is built.
    exit.gameObject().SetActive(false);
}

// Puts the score text, its pulse animator and the ScoreImage on one object. The record is a
// separate object, so the pulse does not scale it. ScoreImage gets both texts and the animator,
// and the controller reaches the score through ScoreImage.
void AddScore(Transform* root, GameUIController& ui)
{
    Ref<GameObject> scoreObject = AddUi("txt_score", root, TopRect({0, -70}, {420, 130}));
    Text& score = AddText(*scoreObject, "0", 110.0f, Color::White(), true);
    score.wrap = false;
    Text& best = AddText(*AddUi("txt_best", root, TopRect({0, -205}, {420, 70})),
                         Localization::GetWithFormat("lbl_best", "0"), 44.0f, art::kGold, false);
    best.wrap = false;
    best.minFontSize = 30.0f;

    auto& animator = scoreObject->AddComponent<Animator>();
    // Idle has no curves, so the pulse has to bring the scale back to 1 with its own last key: 1
    // at the start, 1.12 at 0.125 s, 1 again at 0.25 s.
    AnimationClip idle{.name = "Idle"};
    AnimationClip pulse{.name = "Hightscore",
                        .length = kRecordPulseSeconds,
                        .curves = {{AnimProperty::Scale,
                                    {{0.0f, 1.0f},
                                     {kRecordPulseSeconds / 2.0f, kRecordPulseScale},
                                     {kRecordPulseSeconds, 1.0f}}}}};
    animator.states[idle.name] = idle;
    animator.states[pulse.name] = pulse;
    animator.defaultState = idle.name;
    // The first transition names no start state, so the trigger also restarts a pulse that is
    // still running. The second returns to Idle once the clip has played out. "Hightscore" is both
    // the state and the trigger, and whatever fires it must use this exact spelling.
    animator.transitions = {{.to = "Hightscore", .trigger = "Hightscore"},
                            {.from = "Hightscore", .to = "Idle", .atEnd = true}};

    auto& image = scoreObject->AddComponent<ScoreImage>();
    image.m_scoreText = score.RefAs<Text>();
    image.m_hightScoreText = best.RefAs<Text>();
    image.m_animator = animator.RefAs<Animator>();
    image.m_shrinkMinFontSize = kScoreMinFontSize;
    ui.m_score = image.RefAs<ScoreImage>();
}

/// The floating text of a scoring move: pops up over the board and fades.
void AddAddedScoreText(Transform* canvas, GameUIController& ui)
{
    // On a panel of its own: gold letters straight on the blocks are hard to read.
    Ref<GameObject> object =
        AddUi("AddedScorePanel", canvas,
              AnchoredRect({0.5f, 0.5f}, kAddedScorePosition, kAddedScoreSize));
    auto& back = object->AddComponent<Image>();
    back.sprite = art::Panel();
    back.raycastTarget = false;
    // Panel and letters both start transparent, in step with the Hidden state, so nothing shows
    // over the board before the first trigger.
    back.color = Color::White().WithAlpha(0.0f);
    Ref<GameObject> label = AddUi("txt_addedScore", &object->transform(), StretchedRect());
    Text& text = AddText(*label, "", kAddedScoreFontSize, art::kGold, true);
    text.wrap = false;
    text.minFontSize = 48.0f;
    text.color = art::kGold.WithAlpha(0.0f);

    // The animator sits on the panel and not on the label, so the letters and their backing grow
    // and rise as one.
    auto& animator = object->AddComponent<Animator>();
    AnimationClip hidden{.name = "Hidden", .curves = {{AnimProperty::Alpha, {{0.0f, 0.0f}}}}};
    // Key times are fractions of the whole length, so changing kComboSeconds stretches the clip
    // evenly. With 1 s the text pops to 1.15 at 0.15 s, settles at 1 by 0.3 s, is opaque from 0.1
    // to 0.7 s and has faded at 1 s, rising 60 units meanwhile.
    const float t = kComboSeconds;
    AnimationClip show{
        .name = "ShowCombo",
        .length = t,
        .curves = {
            {AnimProperty::Scale, {{0.0f, 0.6f}, {0.15f * t, 1.15f}, {0.3f * t, 1.0f}}},
            {AnimProperty::Alpha, {{0.0f, 0.0f}, {0.1f * t, 1.0f}, {0.7f * t, 1.0f}, {t, 0.0f}}},
            {AnimProperty::PositionY, {{0.0f, 0.0f}, {t, 60.0f}}}}};
    animator.states[hidden.name] = hidden;
    animator.states[show.name] = show;
    animator.defaultState = hidden.name;
    // Every move starts the clip over, also while the last one still shows.
    animator.transitions = {{.to = "ShowCombo", .trigger = "ShowCombo"},
                            {.from = "ShowCombo", .to = "Hidden", .atEnd = true}};
    // The text to fill in and the animator to trigger sit on different objects, so the controller
    // needs a reference to each.
    ui.m_AddedScoreText = text.RefAs<Text>();
    ui.m_animator = animator.RefAs<Animator>();
}

// Builds the banner parked above the screen and gives it an animator that slides it in and out.
// The end of each showing calls ShowPanel again, which lets waiting achievements follow one after
// another.
void AddAchievementBanner(Transform* canvas)
{
    // The top edge stands 220 + 30 = 250 above the canvas top, so the lower edge is still 30 units
    // outside the screen.
    UIRect rect = TopRect({0.0f, kBannerSize.y + kBannerTop}, kBannerSize);
    Ref<GameObject> banner = AddUi("AchievementCompletedPanel", canvas, rect);
    auto& back = banner->AddComponent<Image>();
    back.sprite = art::Panel();
    back.raycastTarget = false;
    Transform* t = &banner->transform();

    // Anchored rects are placed by their anchored corner or edge.
    Ref<GameObject> icon =
        AddHudIcon("img_achievementIcon", t,
                   AnchoredRect({0.0f, 0.5f}, {30.0f, 0.0f}, {kBannerIconSize, kBannerIconSize}),
                   art::Icon::Star, Color::White());
    // The icon's margin of 30, its width of 180 and a gap of 30 make 240. The texts then get 980 -
    // 240 - 30 = 710 units.
    const float textLeft = 60.0f + kBannerIconSize;
    const float textWidth = kBannerSize.x - textLeft - 30.0f;
    Text& name = AddText(*AddUi("txt_achievementName", t,
                                AnchoredRect({0.0f, 1.0f}, {textLeft, -25.0f}, {textWidth, 70.0f})),
                         "", 44.0f, art::kText, true);
    name.wrap = false;
    name.minFontSize = 28.0f;
    name.align = TextAlign::Left;
    Text& complete =
        AddText(*AddUi("txt_achievementComplete", t,
                       AnchoredRect({0.0f, 0.5f}, {textLeft, 0.0f}, {textWidth, 50.0f})),
                Localization::Get("phrase_achievementComplete"), 34.0f, art::kGold, false);
    complete.wrap = false;
    complete.align = TextAlign::Left;

    auto& panel = banner->AddComponent<AchievementCompletedPanel>();
    panel.m_achievementName = name.RefAs<Text>();
    panel.m_achievementComplete = complete.RefAs<Text>();
    panel.m_achievementIcon = icon->GetComponent<Image>()->RefAs<Image>();
    panel.m_activeStarSprite = art::IconSprite(art::Icon::Star);
    // A star not reached yet: a dim dot in its place.
    panel.m_unactiveStarSprite = art::Circle(art::kIconPixels / 2, kStarOff);
    // The stars are stored from left to right, at x = 240, 298 and 356, so an index in m_stars is
    // also the place in the row. They start with the active sprite; the panel holds both sprites
    // to choose from.
    for (int i = 0; i < kBannerStars; ++i)
    {
        const float x = textLeft + i * (kBannerStarSize + 10.0f);
        Ref<GameObject> star =
            AddHudIcon("img_star_" + std::to_string(i), t,
                       AnchoredRect({0.0f, 0.0f}, {x, 25.0f}, {kBannerStarSize, kBannerStarSize}),
                       art::Icon::Star, Color::White());
        panel.m_stars.push_back(star->GetComponent<Image>()->RefAs<Image>());
    }

    auto& animator = banner->AddComponent<Animator>();
    // The times add up along the clip: down at 0.3 s, held until 2.1 s, gone at 2.4 s.
    const float in = kBannerInSeconds;
    const float stay = in + kBannerStaySeconds;
    const float out = stay + kBannerOutSeconds;
    // PositionY is an offset from where the banner was built, so 0 is the parked place. Here -(220
    // + 30) - 30 = -280 takes the top edge from 250 above the canvas top to 30 below it.
    const float down = -(kBannerSize.y + kBannerTop) - kBannerTop;
    AnimationClip hidden{.name = "Hidden", .curves = {{AnimProperty::PositionY, {{0.0f, 0.0f}}}}};
    AnimationClip show{.name = "ShowPanel",
                       .length = out,
                       .curves = {{AnimProperty::PositionY,
                                   {{0.0f, 0.0f}, {in, down}, {stay, down}, {out, 0.0f}}}}};
    animator.states[hidden.name] = hidden;
    animator.states[show.name] = show;
    animator.defaultState = hidden.name;
    // The next banner, if one waits, is asked for when this one has gone: its trigger is
    // taken before the way back to hidden.
    animator.transitions = {{.to = "ShowPanel", .trigger = "ShowPanel"},
                            {.from = "ShowPanel", .to = "Hidden", .atEnd = true}};
    // The callback holds a checked reference instead of the panel itself, so a clip that ends
    // after the panel is gone does nothing.
    const Ref<AchievementCompletedPanel> target = panel.RefAs<AchievementCompletedPanel>();
    animator.onClipEnd = [target](const std::string& state)
    {
        if (state != "ShowPanel")
            return;
        if (AchievementCompletedPanel* p = target.Get())
            p->ShowPanel();
    };
    panel.m_animator = animator.RefAs<Animator>();
}

// Makes the pattern for one kind of flying icon, created as a template rather than as an ordinary
// scene object. The icons take no touches, because they fly on a canvas above the dialogs and
// would otherwise get in the way of the buttons there.
Ref<GameObject> AddFlyTemplate(const std::string& name, art::Icon icon)
{
    Ref<GameObject> object = GameObject::CreateTemplate(name);
    object->AddComponentInstance(
        std::make_shared<UIRect>(AnchoredRect({0.5f, 0.5f}, {}, {kFlyIconSize, kFlyIconSize})));
    auto& image = object->AddComponent<Image>();
    image.sprite = art::IconSprite(icon);
    image.preserveAspect = true;
    image.raycastTarget = false;
    object->AddComponent<FlyableObject>();
    return object;
}

// Creates a separate canvas with the effect stretched over it and one template for each kind of
// reward. AddEffects and the public AddFlyObjectsEffect both end up here, so a scene that went
// both ways would have two such canvases.
void BuildFlyObjectsEffect()
{
    Ref<GameObject> canvas = GameObject::Create("FlyCanvas");
    canvas->AddComponent<Canvas>().sortingOrder = kFlyCanvasOrder;
    canvas->AddComponentInstance(std::make_shared<UIRect>(StretchedRect()));
    Ref<GameObject> object = AddUi("FlyObjectsEffect", &canvas->transform(), StretchedRect());
    auto& effect = object->AddComponent<FlyObjectsEffect>();
    effect.m_coinEffectTemplate = AddFlyTemplate("CoinEffect", art::Icon::Coin);
    effect.m_gemEffectTemplate = AddFlyTemplate("GemEffect", art::Icon::Gem);
    effect.m_expEffectTemplate = AddFlyTemplate("ExpEffect", art::Icon::Star);
    effect.m_objMaxCount = kFlyMaxCount;
    effect.m_spawnDelay = kFlySpawnDelay;
    // Slow off the dialog, then fast to the counter; a little smaller on the way.
    effect.m_speedMovement = {AnimProperty::Scale, {{0.0f, 0.02f}, {1.0f, 0.15f}, {3.0f, 0.6f}}};
    // The size first grows to 1.2 at key 1 and then falls to 0.6 at key 4.
    effect.m_objSize = {AnimProperty::Scale, {{0.0f, 1.0f}, {1.0f, 1.2f}, {4.0f, 0.6f}}};
}

// The floating text and the banner share a canvas that sorts below the dialogs. The flying icons
// must pass over the dialogs, and a canvas has one sorting order, so they need another.
void AddEffects(GameUIController& ui)
{
    Ref<GameObject> canvas = GameObject::Create("EffectsCanvas");
    canvas->AddComponent<Canvas>().sortingOrder = kEffectsCanvasOrder;
    canvas->AddComponentInstance(std::make_shared<UIRect>(StretchedRect()));
    AddAddedScoreText(&canvas->transform(), ui);
    AddAchievementBanner(&canvas->transform());
    BuildFlyObjectsEffect();
}

void AddGameUI(GameHud& hud)
{
    // The dialogs layer and the controller come first, since AddGameDialogs takes both. The exit
    // button and the score hang on the HUD's own transform, which is the canvas made in
    // AddGameHud.
    Ref<GameObject> layer = AddDialogsLayer(true);
    Ref<GameObject> object = GameObject::Create("GameUIController");
    auto& ui = object->AddComponent<GameUIController>();
    object->AddComponent<GameUIStarter>();
    AddGameDialogs(&layer->transform(), hud, ui);
    BuildCornerButtons(&hud.transform(), ui);
    AddScore(&hud.transform(), ui);
    AddEffects(ui);
}

} // namespace

// For scenes that want the flying icons without the game HUD; AddGameHud already brings them in
// through AddEffects.
void AddFlyObjectsEffect()
{
    BuildFlyObjectsEffect();
}

// Tints the icon's sprite with `color` and keeps its proportions inside `rect`. Since it takes no
// touches, it can lie over a button without blocking it.
Ref<GameObject> AddHudIcon(const std::string& name, Transform* parent, const UIRect& rect,
                           art::Icon icon, Color color)
{
    Ref<GameObject> object = AddUi(name, parent, rect);
    auto& image = object->AddComponent<Image>();
    image.sprite = art::IconSprite(icon);
    image.color = color;
    image.preserveAspect = true;
    image.raycastTarget = false;
    return object;
}

Button& AddHudIconButton(const std::string& name, Transform* parent, const UIRect& rect,
                         art::Icon icon, Color face)
{
    Ref<GameObject> object = AddUi(name, parent, rect);
    object->AddComponent<Image>().sprite = art::ButtonBackground(face);
    // The icon fills 60 percent of the button in each direction, so an 84 unit button carries a
    // 50.4 unit icon, centred.
    UIRect inner = AnchoredRect({0.5f, 0.5f}, {}, {rect.size.x * 0.6f, rect.size.y * 0.6f});
    AddHudIcon(name + "_Icon", &object->transform(), inner, icon, art::kText);
    object->AddComponent<OnButtonClickTrigger>();
    return object->AddComponent<Button>();
}

// Works from the canvas outwards: the canvas with its rect and GameHud, the optional texts, the
// dialogs with their controller, the overlays, and the loading screen last. The returned GameHud
// sits on the canvas object itself.
GameHud& AddGameHud(const GameHudSettings& settings)
{
    Ref<GameObject> canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponentInstance(std::make_shared<UIRect>(StretchedRect()));
    Transform* root = &canvas->transform();
    auto& hud = canvas->AddComponent<GameHud>();

    // This builder sets m_linesText nowhere else, so the reference stays empty in scenes without
    // the count.
    if (settings.showLines)
    {
        Text& lines =
            AddText(*AddUi("txt_lines", root, TopRect({0, -270}, {420, 60})),
                    Localization::GetWithFormat("lbl_lines", "0"), 36.0f, art::kTextDim, false);
        lines.minFontSize = 26.0f;
        hud.m_linesText = lines.RefAs<Text>();
    }
    if (settings.slotLabels)
    {
        // The two labels mirror each other around the centre, at -380 and 380 by default.
        const float x = settings.slotLabelsX;
        AddText(*AddUi("txt_hold", root, TopRect({-x, -40}, {260, 60})),
                Localization::Get("lbl_hold"), 40.0f, art::kTextDim, true)
            .minFontSize = 26.0f;
        AddText(*AddUi("txt_next", root, TopRect({x, -40}, {260, 60})),
                Localization::Get("lbl_next"), 40.0f, art::kTextDim, true)
            .minFontSize = 26.0f;
    }

    AddGameUI(hud);
    AddGameOverlays(root);
    AddLoadingScreen();
    return hud;
}

} // namespace bv
