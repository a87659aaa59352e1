/*
 * Builds the five dialogs of a game scene: game over, task won, task lost, task information and
 * leaving the game. Each builder takes a panel from AddGameDialogPanel, puts its dialog component
 * on the root, fills the panel, and binds a bottom row of buttons to the dialog's methods.
 * AddGameDialogs runs the builders and stores the results in GameUIController; the final score's
 * text goes to GameHud instead. The won task's dialog also gets two particle effects from
 * AddCelebration.
 */
#include "scenes/GameDialogsBuilding.h"

#include "art/Catalogue.h"
#include "art/Colors.h"
#include "engine/GameObject.h"
#include "engine/ParticleBurst.h"
#include "engine/ui/Widgets.h"
#include "hud/DlgAbstract.h"
#include "hud/DlgCompleteTask.h"
#include "hud/DlgExitGame.h"
#include "hud/DlgGameOver.h"
#include "hud/DlgTaskFailure.h"
#include "hud/DlgTaskInfomation.h"
#include "hud/GameHud.h"
#include "hud/GameUIController.h"
#include "scenes/GameHudBuilding.h"
#include "scenes/MenuBuilding.h"
#include "scenes/MenuDialogsBuilding.h"
#include "scenes/SceneBuilding.h"
#include "services/Localization.h"
#include "services/OnButtonClickTrigger.h"

#include <string>

namespace bv
{

namespace
{

// ---- Layout (canvas reference units) --------------------------------------------------
constexpr Vec2 kButtonSize{360.0f, 150.0f};
// Two buttons and the gap take 360 + 40 + 360 = 760, which leaves 50 on either side of a panel 860
// wide.
constexpr float kButtonsGap = 40.0f;
// The row reaches 70 + 150 = 220 above the panel's foot; content has to end above that.
constexpr float kButtonsFromBottom = 70.0f;
constexpr float kCloseButtonSize = 96.0f; // the cross in a dialog's top right corner
constexpr Vec2 kAwardRowSize{420.0f, 110.0f};
constexpr float kAwardIconSize = 96.0f;
constexpr float kAwardFontSize = 80.0f;
constexpr Vec2 kGameOverSize{860.0f, 860.0f};
// The height also places the celebration, whose effects are measured from the panel's centre.
constexpr Vec2 kCompleteTaskSize{860.0f, 980.0f};
constexpr Vec2 kTaskFailureSize{860.0f, 760.0f};
constexpr Vec2 kTaskInfoSize{860.0f, 900.0f};
constexpr Vec2 kExitGameSize{860.0f, 640.0f};
// Seconds from the end of the game to its dialog: the last rows have fallen by then.
constexpr float kGameOverDelay = 1.0f;
constexpr float kCompleteTaskDelay = 1.0f;
constexpr float kTaskFailureDelay = 0.5f;
constexpr float kEffectDelay = 0.5f;
// The won task's celebration: gold sparks rising from the panel's foot, and two fireworks
// over its top (reference units, seconds).
constexpr float kSparkSize = 26.0f;
// Sparks per second: over 1.6 seconds that makes about 64.
constexpr float kRisingRate = 40.0f;
constexpr float kRisingSeconds = 1.6f;
constexpr float kFireworkSize = 30.0f;
constexpr int kFireworkSparks = 36;
// ----------------------------------------------------------------------------------------

/// A wide button with a caption at `x` from the centre of the panel's bottom row.
Button& AddTextButton(const std::string& name, Transform* panel, float x, Color color,
                      const std::string& label)
{
    // Held by the middle of its lower edge, so `x` is the button's centre and every caption row
    // stands at the same height.
    UIRect rect;
    rect.anchor = {0.5f, 0.0f};
    rect.pivot = {0.5f, 0.0f};
    rect.position = {x, kButtonsFromBottom};
    rect.size = kButtonSize;
    Ref<GameObject> button = AddUi(name, panel, rect);
    auto& face = button->AddComponent<Image>();
    face.sprite = art::ButtonBackground();
    face.color = color;
    // The text is named after the button without its prefix: "btn_menu" gives "txt_menu". For a
    // name without an underscore, find returns npos, adding 1 wraps it to 0, and the whole name is
    // used.
    auto& text = AddText(
        *AddUi("txt_" + name.substr(name.find('_') + 1), &button->transform(), StretchedRect()),
        label, 54.0f, art::kText, true);
    // A caption that is too long shrinks from 54 down to 34 rather than breaking into a second
    // line.
    text.wrap = false;
    text.minFontSize = 34.0f;
    button->AddComponent<OnButtonClickTrigger>();
    return button->AddComponent<Button>();
}

/// A dialog panel whose single button is replaced by the scene's own row of buttons.
DialogParts AddGameDialogPanel(const std::string& name, Transform* layer, Vec2 size,
                               const std::string& title)
{
    // The stock message is left in place, and each builder decides about it: three remove it to
    // lay out their own content, while the lost task and the exit dialog use it.
    DialogParts parts = AddDialogPanel(name, layer, {.size = size, .titleSize = 84.0f});
    AddOpeningAnimation(*parts.root);
    if (Button* button = parts.button.Get())
        Destroy(button->gameObject());
    // The references are cleared as well, so a builder that gets these parts cannot reach the
    // button being destroyed.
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
    // The whole row with picture and amount, for dialogs that hide the award altogether.
    Ref<GameObject> row;
    // Just the amount, which starts as "+ 0" until the dialog sets it.
    Ref<Text> text;
};
// `top` is a distance downwards and is negated for the rectangle. The row is 110 high, so rows
// stacked under each other need at least that much between their tops.
AwardRow AddAwardRow(const std::string& name, Transform* panel, float top, art::Icon icon,
                     Color color)
{
    AwardRow award;
    award.row = AddUi(name, panel, TopRect({0.0f, -top}, kAwardRowSize));
    Transform* row = &award.row->transform();
    AddHudIcon(name + "_Icon", row,
               AnchoredRect({0.0f, 0.5f}, {20.0f, 0.0f}, {kAwardIconSize, kAwardIconSize}), icon,
               Color::White());
    // The picture's 96 and 40 for the gaps come off the row's 420, which leaves 284 for the
    // amount.
    UIRect label =
        AnchoredRect({1.0f, 0.5f}, {}, {kAwardRowSize.x - kAwardIconSize - 40.0f, kAwardRowSize.y});
    auto& text = AddText(*AddUi("txt_" + name, row, label), "+ 0", kAwardFontSize, color, true);
    // Aligned to the picture's side, so "+ 5" and "+ 1200" start at the same place.
    text.align = TextAlign::Left;
    text.wrap = false;
    award.text = text.RefAs<Text>();
    return award;
}

// Half a button and half the gap: (360 + 40) / 2 = 200. Buttons at -200 and 200 then cover -380 to
// -20 and 20 to 380.
float ButtonOffset()
{
    return (kButtonSize.x + kButtonsGap) / 2.0f;
}

// Shows the final score, the experience gained, and the choice between menu and another game.
Ref<DlgGameOver> BuildGameOver(Transform* layer, GameHud& hud)
{
    DialogParts parts = AddGameDialogPanel("DlgGameOver", layer, kGameOverSize,
                                           Localization::Get("dlg_gameOver_title"));
    auto& dialog = parts.root->AddComponent<DlgGameOver>();
    Ref<DlgGameOver> ref = dialog.RefAs<DlgGameOver>();
    dialog.m_delay = kGameOverDelay;
    dialog.m_effectDelay = kEffectDelay;
    Transform* panel = &parts.panel->transform();
    // The score line takes the message's place under the title.
    if (GameObject* message = parts.message ? &parts.message->gameObject() : nullptr)
        Destroy(*message);
    Text& finalText = AddText(*AddUi("txt_finalScore", panel, TopRect({0, -210}, {760, 90})), "",
                              64.0f, art::kGold, false);
    finalText.minFontSize = 40.0f;
    // The score is written by the HUD and not by the dialog, which is why this builder needs
    // `hud`.
    hud.m_finalText = finalText.RefAs<Text>();
    // The row covers 360 to 470 below the top and its caption 480 to 540, clear of the buttons,
    // which begin at 860 - 220 = 640.
    const AwardRow exp = AddAwardRow("ExpView", panel, 360.0f, art::Icon::Star, art::kGem);
    dialog.m_expView = exp.row;
    dialog.m_expText = exp.text;
    // The caption belongs to the amount: a game that adds no experience shows neither.
    AddText(*AddUi("txt_expCaption", &exp.row->transform(), TopRect({0, -120}, {760, 60})),
            Localization::Get("lbl_experience"), 40.0f, art::kTextDim, false);

    // The handlers are bound through a typed reference to the dialog, as ExitToMenu and
    // RestartGame are named on DlgGameOver itself.
    BindButton(AddTextButton("btn_menu", panel, -ButtonOffset(), art::kAccent,
                             Localization::Get("btn_menu")),
               ref, &DlgGameOver::ExitToMenu);
    BindButton(AddTextButton("btn_playAgain", panel, ButtonOffset(), art::kPositive,
                             Localization::Get("btn_playAgain")),
               ref, &DlgGameOver::RestartGame);
    return ref;
}

/// A particle effect at `position` of the dialog (its centre's offset), its picture a disc.
ParticleBurst& AddDialogEffect(const std::string& name, Transform* parent, Vec2 position,
                               Color colour, float size)
{
    // The object marks the place where the sparks start; its size is passed on to the spark, which
    // stretches over it.
    Ref<GameObject> object =
        AddUi(name, parent, AnchoredRect({0.5f, 0.5f}, position, {size, size}));
    Ref<GameObject> spark = AddUi("spark", &object->transform(), StretchedRect());
    auto& image = spark->AddComponent<Image>();
    // A white disc takes on any colour by tinting, so both effects can use the same picture.
    image.sprite = art::Circle(64, Color::White());
    image.color = colour;
    image.raycastTarget = false;
    // The spark is a pattern for the effect to copy, not a spark itself, so it must not be seen.
    spark->SetActive(false);
    auto& effect = object->AddComponent<ParticleBurst>();
    effect.m_template = spark;
    // The game is paused behind the dialog; the celebration is not.
    effect.m_unscaledTime = true;
    return effect;
}

// Both effects hang on the dialog's root rather than its panel, so their positions are offsets
// from the root's centre: half the panel's 980 is 490 down to its foot or up to its top.
void AddCelebration(Transform* root, DlgCompleteTask& dialog)
{
    ParticleBurst& rising = AddDialogEffect("fx_rising", root, {0.0f, -kCompleteTaskSize.y / 2.0f},
                                            art::kGold, kSparkSize);
    // No burst at the start; all the sparks come from the steady rate over the duration.
    rising.m_burstCount = 0;
    rising.m_emitRate = kRisingRate;
    rising.m_duration = kRisingSeconds;
    rising.m_angle = 90.0f;
    rising.m_spread = 50.0f;
    // With speeds of 500 to 900 and lives of 0.8 to 1.4 seconds, a spark covers between 400 and
    // 1260 units, so the fast ones pass the panel's top.
    rising.m_speedMin = 500.0f;
    rising.m_speedMax = 900.0f;
    rising.m_lifetimeMin = 0.8f;
    rising.m_lifetimeMax = 1.4f;
    rising.m_startScale = 1.0f;
    // The sparks shrink as they age, from 26 to about 8 units.
    rising.m_endScale = 0.3f;
    rising.m_seed = 11;
    dialog.m_risingEffect = rising.RefAs<ParticleBurst>();

    // Placed 220 left of the centre and 490 + 40 = 530 above it, just over the panel's upper edge.
    ParticleBurst& fireworks =
        AddDialogEffect("fx_fireworks", root, {-220.0f, kCompleteTaskSize.y / 2.0f + 40.0f},
                        art::kGem, kFireworkSize);
    // Here a burst supplies the sparks: 36 of them.
    fireworks.m_burstCount = kFireworkSparks;
    fireworks.m_speedMin = 250.0f;
    fireworks.m_speedMax = 520.0f;
    // Pulls the sparks down as they spread: in the longest life of 1.1 seconds the fall adds up to
    // 0.5 * 600 * 1.21, or 363 units.
    fireworks.m_gravity = {0.0f, -600.0f};
    fireworks.m_lifetimeMin = 0.7f;
    fireworks.m_lifetimeMax = 1.1f;
    fireworks.m_seed = 5;
    dialog.m_fireworks = fireworks.RefAs<ParticleBurst>();
}

// Differs from game over in its awards: gold as well as experience, and a single way out.
Ref<DlgCompleteTask> BuildCompleteTask(Transform* layer)
{
    DialogParts parts = AddGameDialogPanel("DlgCompleteTask", layer, kCompleteTaskSize,
                                           Localization::Get("dlg_completeTask_title"));
    auto& dialog = parts.root->AddComponent<DlgCompleteTask>();
    Ref<DlgCompleteTask> ref = dialog.RefAs<DlgCompleteTask>();
    dialog.m_delay = kCompleteTaskDelay;
    dialog.m_effectDelay = kEffectDelay;
    Transform* panel = &parts.panel->transform();
    if (GameObject* message = parts.message ? &parts.message->gameObject() : nullptr)
        Destroy(*message);
    // A new text replaces the stock message, so its place and size can be chosen to leave room for
    // two award rows below: it ends at 350 and the first row begins at 390.
    AddText(*AddUi("txt_message", panel, TopRect({0, -210}, {760, 140})),
            Localization::Get("dlg_completeTask_message"), 46.0f, art::kTextDim, false)
        .minFontSize = 30.0f;
    // Only the text is handed on, so the gold row stays visible whatever the amount; the
    // experience row below can be hidden through m_expView.
    const AwardRow gold = AddAwardRow("GoldView", panel, 390.0f, art::Icon::Coin, art::kGold);
    dialog.m_goldText = gold.text;
    const AwardRow exp = AddAwardRow("ExpView", panel, 530.0f, art::Icon::Star, art::kGem);
    dialog.m_expView = exp.row;
    dialog.m_expText = exp.text;
    // Added to the root after the panel, so the sparks are created later than everything they fly
    // over.
    AddCelebration(&parts.root->transform(), dialog);

    // The only button stands in the middle. It keeps the name "btn_menu" although its caption says
    // continue, since it leads to the menu.
    BindButton(
        AddTextButton("btn_menu", panel, 0.0f, art::kPositive, Localization::Get("btn_continue")),
        ref, &DlgCompleteTask::ToMenu);
    return ref;
}

// Reuses the stock title and message and gives the dialog both references, so the wording can
// depend on how the task was lost.
Ref<DlgTaskFailure> BuildTaskFailure(Transform* layer)
{
    DialogParts parts = AddGameDialogPanel("DlgTaskFailure", layer, kTaskFailureSize,
                                           Localization::Get("dlg_taskFailure_title"));
    auto& dialog = parts.root->AddComponent<DlgTaskFailure>();
    Ref<DlgTaskFailure> ref = dialog.RefAs<DlgTaskFailure>();
    dialog.m_delay = kTaskFailureDelay;
    dialog.m_title = parts.title;
    dialog.m_message = parts.message;
    Transform* panel = &parts.panel->transform();
    BindButton(AddTextButton("btn_menu", panel, -ButtonOffset(), art::kAccent,
                             Localization::Get("btn_menu")),
               ref, &DlgTaskFailure::ExitToMenu);
    // The same object name as in the game over dialog, but with the caption for trying again.
    BindButton(AddTextButton("btn_playAgain", panel, ButtonOffset(), art::kPositive,
                             Localization::Get("btn_tryAgain")),
               ref, &DlgTaskFailure::RestartGame);
    return ref;
}

/// The cross in a dialog's top right corner, closing it.
void AddCloseCross(const DialogParts& parts, DlgAbstract& dialog)
{
    // The cross needs 96 + 30 on its side, and the title gives up the same on the other to stay
    // centred: 860 - 252 = 608. A panel without a title is left alone and still gets its cross.
    if (Text* title = parts.title.Get())
        if (UIRect* rect = title->gameObject().GetComponent<UIRect>())
            rect->size.x =
                parts.panel->GetComponent<UIRect>()->size.x - 2.0f * (kCloseButtonSize + 30.0f);
    Button& close = AddHudIconButton(
        "btn_close", &parts.panel->transform(),
        AnchoredRect({1.0f, 1.0f}, {-24.0f, -24.0f}, {kCloseButtonSize, kCloseButtonSize}),
        art::Icon::Close, art::kPanelBorder);
    // Bound to the base class's CloseDlg, so any dialog can be given a cross without a handler of
    // its own.
    BindButton(close, dialog.RefAs<DlgAbstract>(), &DlgAbstract::CloseDlg);
}

// The title is passed in empty because it shows the current task's name, which is not known while
// the scene is being built.
Ref<DlgTaskInfomation> BuildTaskInfo(Transform* layer)
{
    DialogParts parts = AddGameDialogPanel("DlgTaskInfomation", layer, kTaskInfoSize, "");
    auto& dialog = parts.root->AddComponent<DlgTaskInfomation>();
    Ref<DlgTaskInfomation> ref = dialog.RefAs<DlgTaskInfomation>();
    if (Text* title = parts.title.Get())
    {
        // The task's name with its timer or cumulative mark: two lines when one is not
        // enough, clear of the close cross on either side.
        title->fontSize = 60.0f;
        title->minFontSize = 30.0f;
        title->wrap = true;
        if (UIRect* rect = title->gameObject().GetComponent<UIRect>())
            rect->size.x = kTaskInfoSize.x - 2.0f * (kCloseButtonSize + 40.0f);
    }
    // Taken from the panel's parts, so the dialog writes the name into the stock title and no
    // second text is needed.
    dialog.m_taskName = parts.title;
    Transform* panel = &parts.panel->transform();
    if (GameObject* message = parts.message ? &parts.message->gameObject() : nullptr)
        Destroy(*message);
    // Starts empty too: the help depends on the task, while the two notes below have fixed
    // wording.
    auto& help = AddText(*AddUi("txt_help", panel, TopRect({0, -220}, {740, 200})), "", 46.0f,
                         art::kText, false);
    help.minFontSize = 30.0f;
    dialog.m_helpText = help.RefAs<Text>();
    auto& timer = AddText(*AddUi("txt_timerNote", panel, TopRect({0, -440}, {740, 120})),
                          Localization::Get("task_help_type_timer"), 42.0f, art::kGold, false);
    timer.minFontSize = 28.0f;
    // Stored as an object, not as a text: the wording is set here once, and what remains is to
    // switch the note on or off.
    dialog.m_timerNote = timer.gameObject().SelfRef();
    auto& total = AddText(*AddUi("txt_totalNote", panel, TopRect({0, -570}, {740, 120})),
                          Localization::Get("task_help_type_total"), 42.0f, art::kGem, false);
    total.minFontSize = 28.0f;
    dialog.m_totalNote = total.gameObject().SelfRef();
    // Ok and the cross do the same thing; both call CloseDlg.
    BindButton(AddTextButton("btn_ok", panel, 0.0f, art::kPositive, Localization::Get("btn_ok")),
               dialog.RefAs<DlgAbstract>(), &DlgAbstract::CloseDlg);
    AddCloseCross(parts, dialog);
    return ref;
}

// Asks before the game is left, offering exit and restart; the cross closes the dialog without
// either.
Ref<DlgExitGame> BuildExitGame(Transform* layer)
{
    DialogParts parts = AddGameDialogPanel("DlgExitGame", layer, kExitGameSize,
                                           Localization::Get("dlg_exitGame_title"));
    auto& dialog = parts.root->AddComponent<DlgExitGame>();
    Ref<DlgExitGame> ref = dialog.RefAs<DlgExitGame>();
    // Unlike in the lost task's dialog, the message is fixed, so it is set here and the dialog
    // gets no reference to it.
    if (Text* message = parts.message.Get())
        message->SetText(Localization::Get("dlg_exitGame_message"));
    Transform* panel = &parts.panel->transform();
    BindButton(AddTextButton("btn_exit", panel, -ButtonOffset(), art::kNegative,
                             Localization::Get("btn_exit")),
               ref, &DlgExitGame::ExitGame);
    BindButton(AddTextButton("btn_restart", panel, ButtonOffset(), art::kAccent,
                             Localization::Get("btn_restart")),
               ref, &DlgExitGame::RestartGame);
    AddCloseCross(parts, dialog);
    return ref;
}

} // namespace

// `layer` becomes the parent of all five panels, in this order, so task information and exit come
// after the three end-of-game dialogs among its children. `ui` receives a reference to each
// dialog.
void AddGameDialogs(Transform* layer, GameHud& hud, GameUIController& ui)
{
    ui.m_dlgGameOver = BuildGameOver(layer, hud);
    ui.m_dlgCompleteTask = BuildCompleteTask(layer);
    ui.m_dlgTaskFailure = BuildTaskFailure(layer);
    ui.m_taskInfoDlg = BuildTaskInfo(layer);
    ui.m_exitGameDlg = BuildExitGame(layer);
}

} // namespace bv
