#include "scenes/TutorialBuilding.h"

#include "art/Catalogue.h"
#include "art/Colors.h"
#include "core/GameController.h"
#include "core/GameInitializer.h"
#include "core/GameTimer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "scenes/MenuBuilding.h"
#include "scenes/SceneBuilding.h"
#include "services/Localization.h"
#include "services/OnButtonClickTrigger.h"
#include "tutorials/GameTutorialAbstract.h"
#include "tutorials/HandTutorial.h"
#include "tutorials/MessagePopup.h"
#include "tutorials/Scenario_SeeTask.h"
#include "tutorials/SetTutorialStepOnClick.h"
#include "tutorials/TutorialController.h"
#include "tutorials/TutorialMask.h"
#include "tutorials/TutorialSkipButton.h"

namespace bv
{

namespace
{

// ---- Scene settings -------------------------------------------------------------------
// The hand: a fingertip disc with a ring, reference units, and how fast it travels.
constexpr float kHandSize = 110.0f;
constexpr float kHandTrailSize = 170.0f;
constexpr float kHandSpeed = 6.0f; // world units per second
constexpr Color kHandColor{1.0f, 0.93f, 0.55f, 1.0f};
// The skip button, in the top right corner under the HUD's buttons.
// Top centre, under the score and the menu's header: the one place free in every scene (the
// corners hold the menu's gear and the games' hold and next slots).
constexpr Vec2 kSkipSize{240.0f, 76.0f};
constexpr Vec2 kSkipPosition{0.0f, -274.0f};
constexpr Color kSkipColor{0.45f, 0.48f, 0.62f, 1.0f};
// Messages: their text size, and the tap-to-go-on button under the text.
constexpr float kMessageTextSize = 46.0f;
constexpr Vec2 kMessageButtonSize{320.0f, 100.0f};
constexpr float kMessageGap = 28.0f;     // between the panel's edge, the words and the button
constexpr float kMessagePadding = 44.0f; // left and right of the words
// The task bar's word stands in the middle, over the board.
constexpr Vec2 kSeeTaskMessage{0.0f, 0.0f};
// The task timer's object, as the task view names it.
constexpr const char* kTimerObjectName = "txt_timer";
// ----------------------------------------------------------------------------------------

Ref<GameObject> MakeMaskPart(const char* name, Transform* parent)
{
    UIRect rect;
    rect.anchor = {0.0f, 0.0f};
    rect.pivot = {0.0f, 0.0f};
    Ref<GameObject> part = AddUi(name, parent, rect);
    part->AddComponent<Image>();
    part->SetActive(false);
    return part;
}

Ref<TutorialMask> AddMask(Transform* canvas)
{
    UIRect whole;
    whole.stretch = true;
    whole.position = {0.0f, 0.0f};
    Ref<GameObject> object = AddUi("TutorialMask", canvas, whole);
    auto& mask = object->AddComponent<TutorialMask>();
    const char* names[] = {"mask_bottom", "mask_top", "mask_left", "mask_right"};
    for (size_t i = 0; i < mask.m_parts.size(); ++i)
        mask.m_parts[i] = MakeMaskPart(names[i], &object->transform())->GetComponentRef<Image>();
    return mask.RefAs<TutorialMask>();
}

Ref<HandTutorial> AddHand(Transform* canvas)
{
    UIRect rect;
    rect.anchor = {0.0f, 0.0f};
    rect.size = {kHandSize, kHandSize};
    Ref<GameObject> object = AddUi("HandTutorial", canvas, rect);
    auto& picture = object->AddComponent<Image>();
    picture.sprite = art::Circle(96, Color::White());
    picture.raycastTarget = false;
    picture.color = Color::Clear();

    UIRect trailRect;
    trailRect.size = {kHandTrailSize, kHandTrailSize};
    Ref<GameObject> trail = AddUi("HandTrail", &object->transform(), trailRect);
    auto& ring = trail->AddComponent<Image>();
    ring.sprite = art::RoundedOutline(96, 96, 48, 8, Color::White());
    ring.color = kHandColor.WithAlpha(0.6f);
    ring.raycastTarget = false;
    trail->SetActive(false);

    auto& hand = object->AddComponent<HandTutorial>();
    hand.m_handRenderer = picture.RefAs<Image>();
    hand.m_tailEffect = trail;
    hand.m_moveSpeed = kHandSpeed;
    hand.m_color = kHandColor;
    return hand.RefAs<HandTutorial>();
}

Button& AddLabelledButton(const std::string& name, Transform* parent, const UIRect& rect,
                          const std::string& textKey, Color face)
{
    Ref<GameObject> object = AddUi(name, parent, rect);
    auto& image = object->AddComponent<Image>();
    image.sprite = art::ButtonBackground();
    image.color = face;
    auto& button = object->AddComponent<Button>();
    object->AddComponent<OnButtonClickTrigger>();
    UIRect label;
    label.stretch = true;
    label.position = {12.0f, 6.0f};
    AddText(*AddUi("txt_" + name, &object->transform(), label), Localization::Get(textKey), 40.0f,
            art::kText, true)
        .minFontSize = 26.0f;
    return button;
}

Ref<GameObject> AddSkipButton(Transform* canvas)
{
    UIRect rect;
    rect.anchor = {0.5f, 1.0f};
    rect.pivot = {0.5f, 1.0f};
    rect.position = kSkipPosition;
    rect.size = kSkipSize;
    Button& button =
        AddLabelledButton(kTutorialSkipButtonName, canvas, rect, "btn_skipTutorial", kSkipColor);
    button.gameObject().SetActive(false);
    auto& skip = canvas->gameObject().AddComponent<TutorialSkipButton>();
    skip.m_view = button.gameObject().SelfRef();
    return skip.m_view;
}

} // namespace

TutorialLayer AddTutorialLayer(int order)
{
    Ref<GameObject> canvas = AddCanvas("TutorialCanvas", order);
    TutorialLayer layer;
    layer.canvas = canvas;
    layer.mask = AddMask(&canvas->transform());
    layer.hand = AddHand(&canvas->transform());
    layer.skip = AddSkipButton(&canvas->transform());
    return layer;
}

MessagePopup& AddTutorialMessage(const TutorialLayer& layer, const MessageSettings& settings)
{
    UIRect rect;
    rect.position = settings.position;
    rect.size = settings.size;
    Ref<GameObject> object = AddUi("TutorialMessage", &layer.canvas->transform(), rect);
    auto& panel = object->AddComponent<Image>();
    panel.sprite = art::Panel();
    // The words take no presses: a spotted button under a message still gets its own.
    panel.raycastTarget = false;
    // The words fill the panel above the button's row.
    const float buttonRow = settings.tapStep > 0 ? kMessageButtonSize.y + 2.0f * kMessageGap : 0.0f;
    UIRect textRect;
    textRect.anchor = {0.5f, 1.0f};
    textRect.pivot = {0.5f, 1.0f};
    textRect.position = {0.0f, -kMessageGap};
    textRect.size = {settings.size.x - 2.0f * kMessagePadding,
                     settings.size.y - buttonRow - 2.0f * kMessageGap};
    Ref<GameObject> textObject = AddUi("txt_tutorialMessage", &object->transform(), textRect);
    Text& text = AddText(*textObject, Localization::Get(settings.textKey), kMessageTextSize,
                         art::kText, false);
    text.minFontSize = 30.0f;
    if (settings.tapStep > 0)
    {
        UIRect buttonRect;
        buttonRect.anchor = {0.5f, 0.0f};
        buttonRect.pivot = {0.5f, 0.0f};
        buttonRect.position = {0.0f, kMessageGap};
        buttonRect.size = kMessageButtonSize;
        Button& button = AddLabelledButton("btn_tutorialNext", &object->transform(), buttonRect,
                                           "btn_tutorialNext", art::kAccent);
        auto& step = button.gameObject().AddComponent<SetTutorialStepOnClick>();
        step.m_scenario = settings.scenario;
        step.m_setStep = settings.tapStep;
    }
    auto& message = object->AddComponent<MessagePopup>();
    message.m_message = text.RefAs<Text>();
    object->SetActive(false);
    // The hand and the skip button stay over the messages.
    if (HandTutorial* hand = layer.hand.Get())
        hand->transform().SetAsLastSibling();
    if (GameObject* skip = layer.skip.Get())
        skip->transform().SetAsLastSibling();
    return message;
}

void WireGameTutorial(GameController& controller, GameTutorialAbstract& tutorial,
                      const TutorialLayer& layer)
{
    const Ref<GameTutorialAbstract> ref = tutorial.RefAs<GameTutorialAbstract>();
    controller.IsTutorialRunning = [ref]
    {
        const GameTutorialAbstract* t = ref.Get();
        return t && t->IsUnfinished();
    };

    auto& seeTask = GameObject::Create("Scenario_SeeTask")->AddComponent<Scenario_SeeTask>();
    seeTask.m_messages = {AddTutorialMessage(layer, {.textKey = "tutorial_seeTask",
                                                     .position = kSeeTaskMessage,
                                                     .scenario = TutorialScenario::SeeTask,
                                                     .tapStep = 2})
                              .RefAs<MessagePopup>()};
    // The menu's list must not be offered here: a game offers only its own scenario.
    TutorialController::Instance().SetScenarios({seeTask.RefAs<TutorialScenarioAbstract>()});

    // Time stands still while the game's tutorial or the task bar's scenario runs.
    const Ref<GameObject> timerObject = GameObject::Find(kTimerObjectName);
    if (GameTimer* timer = timerObject ? timerObject->GetComponent<GameTimer>() : nullptr)
        timer->isTutorialRunning = [ref]
        {
            const GameTutorialAbstract* t = ref.Get();
            return (t && t->IsUnfinished()) || TutorialController::Instance().IsScenarioRunning();
        };

    GameInitializer* initializer = controller.gameObject().GetComponent<GameInitializer>();
    if (!initializer)
        return;
    initializer->m_startGameTutorial = [ref]
    {
        if (GameTutorialAbstract* t = ref.Get())
            t->StartOrDestroyTutorial();
    };
    initializer->m_tryMenuTutorial = []
    { return TutorialController::Instance().TryInitTutorialOnTabsScreen(); };
    initializer->m_isMenuTutorialRunning = []
    { return TutorialController::Instance().IsScenarioRunning(); };
}

} // namespace bv
