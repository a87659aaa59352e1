/*
 * Builds a game scene's HUD canvas, its corner buttons and its five dialogs, then keeps the score
 * texts current during play. AddGameHud creates the canvas and the GameHud first, because
 * BuildGameDialogs stores the game-over score text in that GameHud and hangs the corner buttons on
 * its transform. The dialog builders fill in the dialogs' public fields and bind button clicks,
 * and the finished dialogs are stored in a GameUIController. GameUIStarter calls that controller's
 * Init in a later LateUpdate, once the game has started. From then on GameHud polls the score each
 * frame, while line counts and the end of the game reach it through static events.
 */
#include "scenes/GameHud.h"
#include "scenes/SceneBuilding.h"

#include "core/GameController.h"
#include "core/GameInitializer.h"
#include "core/GameUIController.h"
#include "core/Grid.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "menus/DlgAbstract.h"
#include "menus/DlgCompleteTask.h"
#include "menus/DlgExitGame.h"
#include "menus/DlgGameOver.h"
#include "menus/DlgTaskFailure.h"
#include "menus/DlgTaskInfomation.h"
#include "online/StartUpServices.h"
#include "progression/GameStatistics.h"
#include "progression/TaskObject.h"
#include "scenes/Art.h"
#include "scenes/GameAids.h"
#include "scenes/MenuBuilding.h"

#include <fmt/format.h>

#include <memory>
#include <string>

namespace bv
{

namespace
{

// ---- Layout (canvas reference units) --------------------------------------------------
constexpr Vec2 kButtonSize{360.0f, 150.0f};
// Two 360 wide buttons with this gap span 760 units, which fits the 860 wide panels below.
// Widening either value needs a check against the panel widths.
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
// Passed to the game-over and task-complete dialogs only, the two that show award rows.
constexpr float kEffectDelay = 0.5f;
// A score past a record the player had already set.
constexpr Color kNewRecordColor = Color::Rgb(0, 255, 0);
// ----------------------------------------------------------------------------------------

template <class T> void Bind(Button& button, const Ref<T>& target, void (T::*action)())
{
    // The listener captures the Ref by value and resolves it at click time, so a click whose
    // target is gone does nothing instead of calling through a dangling pointer. T is deduced from
    // both the Ref and the method pointer, so the two must name the same class.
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
    // The picture lies on top of a button in some uses; leaving it out of raycasts lets the press
    // reach the button beneath.
    image.raycastTarget = false;
    return object;
}

/// A square button with an icon.
Button& AddIconButton(const std::string& name, Transform* parent, const UIRect& rect,
                      art::Icon icon, Color face)
{
    Ref<GameObject> object = AddUi(name, parent, rect);
    object->AddComponent<Image>().sprite = art::ButtonBackground(face);
    // The icon takes 60% of the button in both directions: a 96 unit button gets a 57.6 unit icon,
    // centred.
    UIRect inner = AnchoredRect({0.5f, 0.5f}, {}, {rect.size.x * 0.6f, rect.size.y * 0.6f});
    AddIcon(name + "_Icon", &object->transform(), inner, icon, art::kText);
    return object->AddComponent<Button>();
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
    // The caption object is named after the part behind the first underscore, so "btn_menu" gets
    // "txt_menu". With no underscore, find returns npos, adding 1 wraps to 0, and the whole name
    // is used.
    auto& text = AddText(
        *AddUi("txt_" + name.substr(name.find('_') + 1), &button->transform(), StretchedRect()),
        label, 54.0f, art::kText, true);
    // The caption stays on one line and may shrink from 54 down to 34, so longer translations
    // still have room in the fixed button width.
    text.wrap = false;
    text.minFontSize = 34.0f;
    return button->AddComponent<Button>();
}

/// A dialog panel whose single button is replaced by the scene's own row of buttons.
DialogParts AddGameDialogPanel(const std::string& name, Transform* layer, Vec2 size,
                               const std::string& title)
{
    DialogParts parts = AddDialogPanel(name, layer, {.size = size, .titleSize = 84.0f});
    // The panel comes with one button of its own. It is destroyed here and both refs to it are
    // cleared, so callers of this function can't reach a button or caption that is going away.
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
// `top` is a positive distance downwards and is negated for the rect, whose y grows upwards: 360
// becomes -360. The returned refs let a dialog reach the row as a whole or only its number.
AwardRow AddAwardRow(const std::string& name, Transform* panel, float top, art::Icon icon,
                     Color color)
{
    AwardRow award;
    award.row = AddUi(name, panel, TopRect({0.0f, -top}, kAwardRowSize));
    Transform* row = &award.row->transform();
    AddIcon(name + "_Icon", row,
            AnchoredRect({0.0f, 0.5f}, {20.0f, 0.0f}, {kAwardIconSize, kAwardIconSize}), icon,
            Color::White());
    // The label gets what the icon leaves of the row, less 40 units of spacing: 420 - 96 - 40 =
    // 284. It is anchored to the right edge and its text aligned left, so the number starts close
    // to the icon whatever its length.
    UIRect label =
        AnchoredRect({1.0f, 0.5f}, {}, {kAwardRowSize.x - kAwardIconSize - 40.0f, kAwardRowSize.y});
    auto& text = AddText(*AddUi("txt_" + name, row, label), "+ 0", kAwardFontSize, color, true);
    text.align = TextAlign::Left;
    text.wrap = false;
    award.text = text.RefAs<Text>();
    return award;
}

// Distance of each button of a pair from the panel's centre: (360 + 40) / 2 = 200. Buttons at -200
// and 200 cover -380 to -20 and 20 to 380, which leaves exactly the 40 unit gap.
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
    // The stock message is removed because the score line and the experience row fill the space
    // under the title.
    if (GameObject* message = parts.message ? &parts.message->gameObject() : nullptr)
        Destroy(*message);
    // Starts empty and belongs to the HUD rather than the dialog: GameHud::OnEnd writes it when
    // the game is over.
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
    // The dialog receives the whole experience row as well as its text, but only the text of the
    // gold row.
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

    // A single button, so it sits at offset 0 instead of using ButtonOffset. The object is called
    // btn_menu while its caption comes from the btn_continue key.
    Bind(AddTextButton("btn_menu", panel, 0.0f, art::kPositive, Translate("btn_continue")), ref,
         &DlgCompleteTask::ToMenu);
    return ref;
}

// Unlike the other end-of-game dialogs, this one keeps the panel's stock message and hands it to
// the dialog together with the title, so the message must not be destroyed here.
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
    // The title gives up the cross's width plus 30 units on both sides, so it stays centred and
    // clear of the cross: 860 - 2 * (96 + 30) = 608. The single-line title then shrinks to fit the
    // narrower rect.
    if (Text* title = parts.title.Get())
        if (UIRect* rect = title->gameObject().GetComponent<UIRect>())
            rect->size.x =
                parts.panel->GetComponent<UIRect>()->size.x - 2.0f * (kCloseButtonSize + 30.0f);
    Button& close = AddIconButton(
        "btn_close", &parts.panel->transform(),
        AnchoredRect({1.0f, 1.0f}, {-24.0f, -24.0f}, {kCloseButtonSize, kCloseButtonSize}),
        art::Icon::Close, art::kPanelBorder);
    // CloseDlg is a member of the base class, so the ref is converted to DlgAbstract first; a ref
    // to the derived dialog would make Bind deduce two different types and fail to compile.
    Bind(close, dialog.RefAs<DlgAbstract>(), &DlgAbstract::CloseDlg);
}

Ref<DlgTaskInfomation> BuildTaskInfo(Transform* layer)
{
    DialogParts parts = AddGameDialogPanel("DlgTaskInfomation", layer, kTaskInfoSize, "");
    auto& dialog = parts.root->AddComponent<DlgTaskInfomation>();
    Ref<DlgTaskInfomation> ref = dialog.RefAs<DlgTaskInfomation>();
    if (Text* title = parts.title.Get())
    {
        // Overrides the 84 and 48 set by AddGameDialogPanel. This title is m_taskName, created
        // empty, and gets a smaller range of sizes.
        title->fontSize = 60.0f;
        title->minFontSize = 36.0f;
    }
    dialog.m_taskName = parts.title;
    Transform* panel = &parts.panel->transform();
    if (GameObject* message = parts.message ? &parts.message->gameObject() : nullptr)
        Destroy(*message);
    // The help text is left empty for the dialog to fill through m_helpText, whereas the two notes
    // below get their translated wording here, once.
    auto& help = AddText(*AddUi("txt_help", panel, TopRect({0, -220}, {740, 200})), "", 46.0f,
                         art::kText, false);
    dialog.m_helpText = help.RefAs<Text>();
    auto& timer = AddText(*AddUi("txt_timerNote", panel, TopRect({0, -440}, {740, 120})),
                          Translate("task_help_type_timer"), 42.0f, art::kGold, false);
    // Both notes are handed over as game objects, not as texts, since their wording is already
    // set.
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
    // The stock message is reused here, so only its wording is replaced.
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

/// The task's info button: the task and its rules, while no dialog is open and the board is
/// still. Shown only in a task game once the game's tutorial is over.
class TaskInfoButton : public Behaviour<TaskInfoButton>
{
public:
    void LateUpdate() override
    {
        // Checked every frame, so the button follows the tutorial's end without an event. The
        // button's own object stays active and only its image, its interaction and its children
        // are switched, because this component has to bring them back.
        const bool shown = IsTaskGame() && !GameUIController::IsTutorialRunning();
        if (Image* face = gameObject().GetComponent<Image>())
            face->SetEnabled(shown);
        if (Button* button = gameObject().GetComponent<Button>())
            button->interactable = shown;
        // The comparison avoids calling SetActive on every child each frame when nothing has
        // changed.
        for (Transform* child : transform().Children())
            if (child->gameObject().ActiveSelf() != shown)
                child->gameObject().SetActive(shown);
    }

    void OnBtnDown()
    {
        const Grid* grid = Grid::instance.Get();
        // The task test has to pass before MyTask is dereferenced below, as it is an optional. A
        // scene without a grid counts as still, so a null grid does not block the button.
        if (!IsTaskGame() || DlgAbstract::IsAnyDlgOpen() || (grid && grid->IsMoving))
            return;
        GameUIController::BtnTaskInfoDownEvent.SafeInvoke(*TaskObject::Instance().MyTask);
    }

private:
    static bool IsTaskGame()
    {
        // HasInstance comes first so that Instance is not called merely to ask whether there is a
        // task.
        return TaskObject::HasInstance() && TaskObject::Instance().MyTask.has_value();
    }
};

/// Hands the game over to the HUD controller once the start sequence has built it.
class GameUIStarter : public Behaviour<GameUIStarter>
{
public:
    void LateUpdate() override
    {
        // Polls until the controller exists and the game has started, calls Init once and then
        // disables itself so that it isn't called again. Init therefore runs after
        // BuildGameDialogs has filled in the controller's fields.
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
    // Centres the corner button over the aid's button by adding half the difference in size. With
    // an aid button of 100 placed 20 from the side, for example, the inset is 20 + (100 - 84) / 2
    // = 28, and both centres lie at 70. The values come from default-constructed settings, so a
    // change to those defaults moves these buttons too.
    const float inset = aids.buttonsFromSide + (aids.buttonSize - kCornerButtonSize) / 2.0f;
    const float bottom = aids.buttonsFromBottom + aids.buttonSize + kCornerButtonGap;
    Button& exit =
        AddIconButton("btn_exitGame", root, AnchoredRect({0.0f, 0.0f}, {inset, bottom}, size),
                      art::Icon::Pause, art::kPanelColor);
    auto& exitButton = exit.gameObject().AddComponent<ExitGame_btn>();
    Bind(exit, exitButton.RefAs<ExitGame_btn>(), &ExitGame_btn::OnBtnDown);
    // The controller gets the object itself, because it is what switches the button on after the
    // deactivation below.
    ui.m_exitGameBtn = exit.gameObject().SelfRef();
    // Shown by the controller once the game is built.
    exit.gameObject().SetActive(false);

    // The mirror image of the exit button, with the inset negated from the right edge. It needs no
    // deactivation here, as TaskInfoButton decides every frame whether it shows.
    Button& info =
        AddIconButton("btn_taskInfo", root, AnchoredRect({1.0f, 0.0f}, {-inset, bottom}, size),
                      art::Icon::Info, art::kPanelColor);
    auto& infoButton = info.gameObject().AddComponent<TaskInfoButton>();
    Bind(info, infoButton.RefAs<TaskInfoButton>(), &TaskInfoButton::OnBtnDown);
}

// The dialogs go on their own layer, while the corner buttons go on the HUD's canvas. The
// controller must exist before BuildCornerButtons, which stores the exit button in it.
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
}

} // namespace

void GameHud::OnEnable()
{
    GameController::EndOfGameEvent.Subscribe(this, &GameHud::OnEnd);
    Grid::DeleteRowsEvent.Subscribe(this, &GameHud::OnLines);
}

// Mirrors OnEnable exactly. A subscription added there without its counterpart here would stay
// registered with the static event after this component is disabled, and be doubled on the next
// enable.
void GameHud::OnDisable()
{
    GameController::EndOfGameEvent.Unsubscribe(this, &GameHud::OnEnd);
    Grid::DeleteRowsEvent.Unsubscribe(this, &GameHud::OnLines);
}

void GameHud::Start()
{
    // The score is static in GameController and so outlives a scene; without this reset a new game
    // would begin with whatever score was left there.
    GameController::SetCurrScore(0);
}

int GameHud::Record() const
{
    return GameStatistics::Instance().CurrGameRecord();
}

// Rewrites the texts only when the score has changed. m_shownScore starts at -1, so a score of 0
// is still drawn on the first pass.
void GameHud::LateUpdate()
{
    const int score = GameController::CurrScore();
    if (score == m_shownScore)
        return;
    m_shownScore = score;
    const int record = Record();
    if (Text* text = m_scoreText.Get())
    {
        text->SetText(fmt::format("{}", score));
        // Only a score strictly above an existing record turns green. With a record of 500, a
        // score of 500 keeps the normal colour and 520 turns green; with no record yet (0), no
        // score does.
        text->color = record > 0 && score > record ? kNewRecordColor : art::kText;
    }
    if (Text* text = m_bestText.Get())
        text->SetText(fmt::format("BEST {}", std::max(record, score)));
}

// Points the copied refs at the clone's own texts, so that a cloned HUD doesn't write into the
// original's display. A new Ref field to a child object needs a line here as well.
void GameHud::OnCloned(const CloneMap& map)
{
    m_scoreText = map.Remap(m_scoreText);
    m_bestText = map.Remap(m_bestText);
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
    // Other endings leave the score line alone, since it is part of the game-over dialog only.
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
    // The canvas needs a stretched rect of its own, as the texts and corner buttons below are laid
    // out relative to it as their parent.
    canvas->AddComponentInstance(std::make_shared<UIRect>(StretchedRect()));
    Transform* root = &canvas->transform();
    auto& hud = canvas->AddComponent<GameHud>();

    hud.m_scoreText = AddText(*AddUi("txt_score", root, TopRect({0, -70}, {420, 130})), "0", 110.0f,
                              art::kText, true)
                          .RefAs<Text>();
    hud.m_bestText = AddText(*AddUi("txt_best", root, TopRect({0, -205}, {420, 70})), "BEST 0",
                             44.0f, art::kGold, false)
                         .RefAs<Text>();
    // When lines are not wanted, m_linesText stays empty and OnLines skips the drawing.
    if (settings.showLines)
        hud.m_linesText = AddText(*AddUi("txt_lines", root, TopRect({0, -270}, {420, 60})),
                                  "LINES 0", 36.0f, art::kTextDim, false)
                              .RefAs<Text>();
    if (settings.slotLabels)
    {
        // One distance serves both labels: with the default of 380, HOLD is centred at -380 and
        // NEXT at 380. Neither text is kept in the HUD, because they don't change.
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
