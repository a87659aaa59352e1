#include "hud/GameHud.h"
#include "scenes/SceneBuilding.h"

#include "hud/AchievementCompletedPanel.h"
#include "hud/FlyObjectsEffect.h"
#include "hud/FlyableObject.h"
#include "core/GameController.h"
#include "core/GameInitializer.h"
#include "hud/GameUIController.h"
#include "core/Grid.h"
#include "hud/ScoreImage.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "hud/DlgAbstract.h"
#include "hud/DlgCompleteTask.h"
#include "hud/DlgExitGame.h"
#include "hud/DlgGameOver.h"
#include "hud/DlgTaskFailure.h"
#include "hud/DlgTaskInfomation.h"
#include "startup/StartUpServices.h"
#include "progression/GameStatistics.h"
#include "progression/TaskObject.h"
#include "art/Catalogue.h"
#include "art/Colors.h"
#include "scenes/GameAids.h"
#include "scenes/MenuBuilding.h"
#include "services/OnButtonClickTrigger.h"

#include <fmt/format.h>

#include <memory>
#include <string>

namespace bv
{

namespace
{

// ---- Layout (canvas reference units) --------------------------------------------------
constexpr Vec2 kButtonSize{360.0f, 150.0f};
constexpr float kButtonsGap = 40.0f;
constexpr float kButtonsFromBottom = 70.0f;
// Exit and task info stand above the aids' buttons in the bottom corners (centred on them);
// the top corners belong to the header's slots, which some boards push out to the edges.
constexpr float kCornerButtonSize = 84.0f;
constexpr float kCornerButtonGap = 22.0f; // above the aid's button
constexpr float kCloseButtonSize = 96.0f; // the cross in a dialog's top right corner
constexpr Vec2 kAwardRowSize{420.0f, 110.0f};
constexpr float kAwardIconSize = 96.0f;
constexpr float kAwardFontSize = 80.0f;
constexpr Vec2 kGameOverSize{860.0f, 860.0f};
constexpr Vec2 kCompleteTaskSize{860.0f, 980.0f};
constexpr Vec2 kTaskFailureSize{860.0f, 760.0f};
constexpr Vec2 kTaskInfoSize{860.0f, 900.0f};
constexpr Vec2 kExitGameSize{860.0f, 640.0f};
// Seconds from the end of the game to its dialog: the last rows have fallen by then.
constexpr float kGameOverDelay = 1.0f;
constexpr float kCompleteTaskDelay = 1.0f;
constexpr float kTaskFailureDelay = 0.5f;
constexpr float kEffectDelay = 0.5f;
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

template <class T> void Bind(Button& button, const Ref<T>& target, void (T::*action)())
{
    button.AddListener(
        [target, action]
        {
            if (T* t = target.Get())
                (t->*action)();
        });
}

Ref<GameObject> AddIcon(const std::string& name, Transform* parent, const UIRect& rect,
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

Button& AddIconButton(const std::string& name, Transform* parent, const UIRect& rect,
                      art::Icon icon, Color face)
{
    return AddHudIconButton(name, parent, rect, icon, face);
}

/// A wide button with a caption at `x` from the centre of the panel's bottom row.
Button& AddTextButton(const std::string& name, Transform* panel, float x, Color color,
                      const std::string& label)
{
    UIRect rect;
    rect.anchor = {0.5f, 0.0f};
    rect.pivot = {0.5f, 0.0f};
    rect.position = {x, kButtonsFromBottom};
    rect.size = kButtonSize;
    Ref<GameObject> button = AddUi(name, panel, rect);
    auto& face = button->AddComponent<Image>();
    face.sprite = art::ButtonBackground();
    face.color = color;
    auto& text = AddText(
        *AddUi("txt_" + name.substr(name.find('_') + 1), &button->transform(), StretchedRect()),
        label, 54.0f, art::kText, true);
    text.wrap = false;
    text.minFontSize = 34.0f;
    button->AddComponent<OnButtonClickTrigger>();
    return button->AddComponent<Button>();
}

/// A dialog panel whose single button is replaced by the scene's own row of buttons.
DialogParts AddGameDialogPanel(const std::string& name, Transform* layer, Vec2 size,
                               const std::string& title)
{
    DialogParts parts = AddDialogPanel(name, layer, {.size = size, .titleSize = 84.0f});
    if (Button* button = parts.button.Get())
        Destroy(button->gameObject());
    parts.button.Reset();
    parts.buttonText.Reset();
    if (Text* text = parts.title.Get())
    {
        // One line, shrunk to fit: a wrapped title runs into what is under it.
        text->SetText(title);
        text->wrap = false;
        text->minFontSize = 48.0f;
    }
    return parts;
}

/// "+ 12" beside a picture, centred at `top` from the top of the panel.
struct AwardRow
{
    Ref<GameObject> row;
    Ref<Text> text;
};
AwardRow AddAwardRow(const std::string& name, Transform* panel, float top, art::Icon icon,
                     Color color)
{
    AwardRow award;
    award.row = AddUi(name, panel, TopRect({0.0f, -top}, kAwardRowSize));
    Transform* row = &award.row->transform();
    AddIcon(name + "_Icon", row,
            AnchoredRect({0.0f, 0.5f}, {20.0f, 0.0f}, {kAwardIconSize, kAwardIconSize}), icon,
            Color::White());
    UIRect label =
        AnchoredRect({1.0f, 0.5f}, {}, {kAwardRowSize.x - kAwardIconSize - 40.0f, kAwardRowSize.y});
    auto& text = AddText(*AddUi("txt_" + name, row, label), "+ 0", kAwardFontSize, color, true);
    text.align = TextAlign::Left;
    text.wrap = false;
    award.text = text.RefAs<Text>();
    return award;
}

float ButtonOffset()
{
    return (kButtonSize.x + kButtonsGap) / 2.0f;
}

Ref<DlgGameOver> BuildGameOver(Transform* layer, GameHud& hud)
{
    DialogParts parts =
        AddGameDialogPanel("DlgGameOver", layer, kGameOverSize, Translate("dlg_gameOver_title"));
    auto& dialog = parts.root->AddComponent<DlgGameOver>();
    Ref<DlgGameOver> ref = dialog.RefAs<DlgGameOver>();
    dialog.m_delay = kGameOverDelay;
    dialog.m_effectDelay = kEffectDelay;
    Transform* panel = &parts.panel->transform();
    if (GameObject* message = parts.message ? &parts.message->gameObject() : nullptr)
        Destroy(*message);
    hud.m_finalText = AddText(*AddUi("txt_finalScore", panel, TopRect({0, -210}, {760, 90})), "",
                              64.0f, art::kGold, false)
                          .RefAs<Text>();
    const AwardRow exp = AddAwardRow("ExpView", panel, 360.0f, art::Icon::Star, art::kGem);
    dialog.m_expView = exp.row;
    dialog.m_expText = exp.text;
    AddText(*AddUi("txt_expCaption", panel, TopRect({0, -480}, {760, 60})),
            Translate("lbl_experience"), 40.0f, art::kTextDim, false);

    Bind(AddTextButton("btn_menu", panel, -ButtonOffset(), art::kAccent, Translate("btn_menu")),
         ref, &DlgGameOver::ExitToMenu);
    Bind(AddTextButton("btn_playAgain", panel, ButtonOffset(), art::kPositive,
                       Translate("btn_playAgain")),
         ref, &DlgGameOver::RestartGame);
    return ref;
}

Ref<DlgCompleteTask> BuildCompleteTask(Transform* layer)
{
    DialogParts parts = AddGameDialogPanel("DlgCompleteTask", layer, kCompleteTaskSize,
                                           Translate("dlg_completeTask_title"));
    auto& dialog = parts.root->AddComponent<DlgCompleteTask>();
    Ref<DlgCompleteTask> ref = dialog.RefAs<DlgCompleteTask>();
    dialog.m_delay = kCompleteTaskDelay;
    dialog.m_effectDelay = kEffectDelay;
    Transform* panel = &parts.panel->transform();
    if (GameObject* message = parts.message ? &parts.message->gameObject() : nullptr)
        Destroy(*message);
    AddText(*AddUi("txt_message", panel, TopRect({0, -210}, {760, 140})),
            Translate("dlg_completeTask_message"), 46.0f, art::kTextDim, false);
    const AwardRow gold = AddAwardRow("GoldView", panel, 390.0f, art::Icon::Coin, art::kGold);
    dialog.m_goldText = gold.text;
    const AwardRow exp = AddAwardRow("ExpView", panel, 530.0f, art::Icon::Star, art::kGem);
    dialog.m_expView = exp.row;
    dialog.m_expText = exp.text;

    Bind(AddTextButton("btn_menu", panel, 0.0f, art::kPositive, Translate("btn_continue")), ref,
         &DlgCompleteTask::ToMenu);
    return ref;
}

Ref<DlgTaskFailure> BuildTaskFailure(Transform* layer)
{
    DialogParts parts = AddGameDialogPanel("DlgTaskFailure", layer, kTaskFailureSize,
                                           Translate("dlg_taskFailure_title"));
    auto& dialog = parts.root->AddComponent<DlgTaskFailure>();
    Ref<DlgTaskFailure> ref = dialog.RefAs<DlgTaskFailure>();
    dialog.m_delay = kTaskFailureDelay;
    dialog.m_title = parts.title;
    dialog.m_message = parts.message;
    Transform* panel = &parts.panel->transform();
    Bind(AddTextButton("btn_menu", panel, -ButtonOffset(), art::kAccent, Translate("btn_menu")),
         ref, &DlgTaskFailure::ExitToMenu);
    Bind(AddTextButton("btn_playAgain", panel, ButtonOffset(), art::kPositive,
                       Translate("btn_tryAgain")),
         ref, &DlgTaskFailure::RestartGame);
    return ref;
}

/// The cross in a dialog's top right corner, closing it.
void AddCloseCross(const DialogParts& parts, DlgAbstract& dialog)
{
    if (Text* title = parts.title.Get())
        if (UIRect* rect = title->gameObject().GetComponent<UIRect>())
            rect->size.x =
                parts.panel->GetComponent<UIRect>()->size.x - 2.0f * (kCloseButtonSize + 30.0f);
    Button& close = AddIconButton(
        "btn_close", &parts.panel->transform(),
        AnchoredRect({1.0f, 1.0f}, {-24.0f, -24.0f}, {kCloseButtonSize, kCloseButtonSize}),
        art::Icon::Close, art::kPanelBorder);
    Bind(close, dialog.RefAs<DlgAbstract>(), &DlgAbstract::CloseDlg);
}

Ref<DlgTaskInfomation> BuildTaskInfo(Transform* layer)
{
    DialogParts parts = AddGameDialogPanel("DlgTaskInfomation", layer, kTaskInfoSize, "");
    auto& dialog = parts.root->AddComponent<DlgTaskInfomation>();
    Ref<DlgTaskInfomation> ref = dialog.RefAs<DlgTaskInfomation>();
    if (Text* title = parts.title.Get())
    {
        title->fontSize = 60.0f;
        title->minFontSize = 36.0f;
    }
    dialog.m_taskName = parts.title;
    Transform* panel = &parts.panel->transform();
    if (GameObject* message = parts.message ? &parts.message->gameObject() : nullptr)
        Destroy(*message);
    auto& help = AddText(*AddUi("txt_help", panel, TopRect({0, -220}, {740, 200})), "", 46.0f,
                         art::kText, false);
    dialog.m_helpText = help.RefAs<Text>();
    auto& timer = AddText(*AddUi("txt_timerNote", panel, TopRect({0, -440}, {740, 120})),
                          Translate("task_help_type_timer"), 42.0f, art::kGold, false);
    dialog.m_timerNote = timer.gameObject().SelfRef();
    auto& total = AddText(*AddUi("txt_totalNote", panel, TopRect({0, -570}, {740, 120})),
                          Translate("task_help_type_total"), 42.0f, art::kGem, false);
    dialog.m_totalNote = total.gameObject().SelfRef();
    Bind(AddTextButton("btn_ok", panel, 0.0f, art::kPositive, Translate("btn_ok")),
         dialog.RefAs<DlgAbstract>(), &DlgAbstract::CloseDlg);
    AddCloseCross(parts, dialog);
    return ref;
}

Ref<DlgExitGame> BuildExitGame(Transform* layer)
{
    DialogParts parts =
        AddGameDialogPanel("DlgExitGame", layer, kExitGameSize, Translate("dlg_exitGame_title"));
    auto& dialog = parts.root->AddComponent<DlgExitGame>();
    Ref<DlgExitGame> ref = dialog.RefAs<DlgExitGame>();
    if (Text* message = parts.message.Get())
        message->SetText(Translate("dlg_exitGame_message"));
    Transform* panel = &parts.panel->transform();
    Bind(AddTextButton("btn_exit", panel, -ButtonOffset(), art::kNegative, Translate("btn_exit")),
         ref, &DlgExitGame::ExitGame);
    Bind(
        AddTextButton("btn_restart", panel, ButtonOffset(), art::kAccent, Translate("btn_restart")),
        ref, &DlgExitGame::RestartGame);
    AddCloseCross(parts, dialog);
    return ref;
}

/// Hands the game over to the HUD controller once the start sequence has built it.
class GameUIStarter : public Behaviour<GameUIStarter>
{
public:
    void LateUpdate() override
    {
        GameUIController* ui = GameUIController::instance.Get();
        if (!ui || !GameInitializer::IsRunningGameStarted())
            return;
        ui->Init();
        SetEnabled(false);
    }
};

void BuildCornerButtons(Transform* root, GameUIController& ui)
{
    const Vec2 size{kCornerButtonSize, kCornerButtonSize};
    const GameAidsSettings aids{};
    const float inset = aids.buttonsFromSide + (aids.buttonSize - kCornerButtonSize) / 2.0f;
    const float bottom = aids.buttonsFromBottom + aids.buttonSize + kCornerButtonGap;
    Button& exit =
        AddIconButton("btn_exitGame", root, AnchoredRect({0.0f, 0.0f}, {inset, bottom}, size),
                      art::Icon::Pause, art::kPanelColor);
    auto& exitButton = exit.gameObject().AddComponent<ExitGame_btn>();
    Bind(exit, exitButton.RefAs<ExitGame_btn>(), &ExitGame_btn::OnBtnDown);
    ui.m_exitGameBtn = exit.gameObject().SelfRef();
    // Shown by the controller once the game is built.
    exit.gameObject().SetActive(false);
}

void AddScore(Transform* root, GameUIController& ui)
{
    Ref<GameObject> scoreObject = AddUi("txt_score", root, TopRect({0, -70}, {420, 130}));
    Text& score = AddText(*scoreObject, "0", 110.0f, Color::White(), true);
    score.wrap = false;
    Text& best = AddText(*AddUi("txt_best", root, TopRect({0, -205}, {420, 70})),
                         Translate("lbl_best", "0"), 44.0f, art::kGold, false);
    best.wrap = false;
    best.minFontSize = 30.0f;

    auto& animator = scoreObject->AddComponent<Animator>();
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
    back.color = Color::White().WithAlpha(0.0f);
    Ref<GameObject> label = AddUi("txt_addedScore", &object->transform(), StretchedRect());
    Text& text = AddText(*label, "", kAddedScoreFontSize, art::kGold, true);
    text.wrap = false;
    text.minFontSize = 48.0f;
    text.color = art::kGold.WithAlpha(0.0f);

    auto& animator = object->AddComponent<Animator>();
    AnimationClip hidden{.name = "Hidden", .curves = {{AnimProperty::Alpha, {{0.0f, 0.0f}}}}};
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
    ui.m_AddedScoreText = text.RefAs<Text>();
    ui.m_animator = animator.RefAs<Animator>();
}

void AddAchievementBanner(Transform* canvas)
{
    UIRect rect = TopRect({0.0f, kBannerSize.y + kBannerTop}, kBannerSize);
    Ref<GameObject> banner = AddUi("AchievementCompletedPanel", canvas, rect);
    auto& back = banner->AddComponent<Image>();
    back.sprite = art::Panel();
    back.raycastTarget = false;
    Transform* t = &banner->transform();

    // Anchored rects are placed by their anchored corner or edge.
    Ref<GameObject> icon =
        AddIcon("img_achievementIcon", t,
                AnchoredRect({0.0f, 0.5f}, {30.0f, 0.0f}, {kBannerIconSize, kBannerIconSize}),
                art::Icon::Star, Color::White());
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
                Translate("phrase_achievementComplete"), 34.0f, art::kGold, false);
    complete.wrap = false;
    complete.align = TextAlign::Left;

    auto& panel = banner->AddComponent<AchievementCompletedPanel>();
    panel.m_achievementName = name.RefAs<Text>();
    panel.m_achievementComplete = complete.RefAs<Text>();
    panel.m_achievementIcon = icon->GetComponent<Image>()->RefAs<Image>();
    panel.m_activeStarSprite = art::IconSprite(art::Icon::Star);
    // A star not reached yet: a dim dot in its place.
    panel.m_unactiveStarSprite = art::Circle(art::kIconPixels / 2, kStarOff);
    panel.m_gameIcon = [](int gameId) { return art::GameIcon(gameId); };
    for (int i = 0; i < kBannerStars; ++i)
    {
        const float x = textLeft + i * (kBannerStarSize + 10.0f);
        Ref<GameObject> star =
            AddIcon("img_star_" + std::to_string(i), t,
                    AnchoredRect({0.0f, 0.0f}, {x, 25.0f}, {kBannerStarSize, kBannerStarSize}),
                    art::Icon::Star, Color::White());
        panel.m_stars.push_back(star->GetComponent<Image>()->RefAs<Image>());
    }

    auto& animator = banner->AddComponent<Animator>();
    const float in = kBannerInSeconds;
    const float stay = in + kBannerStaySeconds;
    const float out = stay + kBannerOutSeconds;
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

void AddFlyObjectsEffect()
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
    effect.m_objSize = {AnimProperty::Scale, {{0.0f, 1.0f}, {1.0f, 1.2f}, {4.0f, 0.6f}}};
}

void AddEffects(GameUIController& ui)
{
    Ref<GameObject> canvas = GameObject::Create("EffectsCanvas");
    canvas->AddComponent<Canvas>().sortingOrder = kEffectsCanvasOrder;
    canvas->AddComponentInstance(std::make_shared<UIRect>(StretchedRect()));
    AddAddedScoreText(&canvas->transform(), ui);
    AddAchievementBanner(&canvas->transform());
    AddFlyObjectsEffect();
}

void BuildGameDialogs(GameHud& hud)
{
    Ref<GameObject> layer = AddDialogsLayer(true);
    Transform* dialogs = &layer->transform();
    Ref<GameObject> object = GameObject::Create("GameUIController");
    auto& ui = object->AddComponent<GameUIController>();
    object->AddComponent<GameUIStarter>();
    ui.m_dlgGameOver = BuildGameOver(dialogs, hud);
    ui.m_dlgCompleteTask = BuildCompleteTask(dialogs);
    ui.m_dlgTaskFailure = BuildTaskFailure(dialogs);
    ui.m_taskInfoDlg = BuildTaskInfo(dialogs);
    ui.m_exitGameDlg = BuildExitGame(dialogs);
    BuildCornerButtons(&hud.transform(), ui);
    AddScore(&hud.transform(), ui);
    AddEffects(ui);
}

} // namespace

Button& AddHudIconButton(const std::string& name, Transform* parent, const UIRect& rect,
                         art::Icon icon, Color face)
{
    Ref<GameObject> object = AddUi(name, parent, rect);
    object->AddComponent<Image>().sprite = art::ButtonBackground(face);
    UIRect inner = AnchoredRect({0.5f, 0.5f}, {}, {rect.size.x * 0.6f, rect.size.y * 0.6f});
    AddIcon(name + "_Icon", &object->transform(), inner, icon, art::kText);
    object->AddComponent<OnButtonClickTrigger>();
    return object->AddComponent<Button>();
}

void GameHud::OnEnable()
{
    GameController::EndOfGameEvent.Subscribe(this, &GameHud::OnEnd);
    Grid::DeleteRowsEvent.Subscribe(this, &GameHud::OnLines);
}

void GameHud::OnDisable()
{
    GameController::EndOfGameEvent.Unsubscribe(this, &GameHud::OnEnd);
    Grid::DeleteRowsEvent.Unsubscribe(this, &GameHud::OnLines);
}

void GameHud::Start()
{
    GameController::SetCurrScore(0);
}

int GameHud::Record() const
{
    return GameStatistics::Instance().CurrGameRecord();
}

void GameHud::OnCloned(const CloneMap& map)
{
    m_linesText = map.Remap(m_linesText);
    m_finalText = map.Remap(m_finalText);
}

void GameHud::OnLines(int count)
{
    m_lines += count;
    if (Text* text = m_linesText.Get())
        text->SetText(fmt::format("LINES {}", m_lines));
}

void GameHud::OnEnd(bool isGameOver)
{
    if (!isGameOver)
        return;
    const int score = GameController::CurrScore();
    const int record = Record();
    if (Text* text = m_finalText.Get())
        text->SetText(record > 0 && score > record
                          ? Translate("lbl_newRecord", std::to_string(score))
                          : Translate("lbl_score", std::to_string(score)));
}

GameHud& AddGameHud(const GameHudSettings& settings)
{
    Ref<GameObject> canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponentInstance(std::make_shared<UIRect>(StretchedRect()));
    Transform* root = &canvas->transform();
    auto& hud = canvas->AddComponent<GameHud>();

    if (settings.showLines)
        hud.m_linesText = AddText(*AddUi("txt_lines", root, TopRect({0, -270}, {420, 60})),
                                  "LINES 0", 36.0f, art::kTextDim, false)
                              .RefAs<Text>();
    if (settings.slotLabels)
    {
        const float x = settings.slotLabelsX;
        AddText(*AddUi("txt_hold", root, TopRect({-x, -40}, {260, 60})), "HOLD", 40.0f,
                art::kTextDim, true);
        AddText(*AddUi("txt_next", root, TopRect({x, -40}, {260, 60})), "NEXT", 40.0f,
                art::kTextDim, true);
    }

    BuildGameDialogs(hud);
    AddLoadingScreen();
    return hud;
}

} // namespace bv
