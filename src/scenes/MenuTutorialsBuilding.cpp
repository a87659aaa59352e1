/*
 * Creates six tutorial scenario objects, fills the m_messages list of each with popups, and passes
 * them to the shared TutorialController as one ordered list. The popups come from the Message
 * helper, which puts them on a single tutorial layer, so that layer is made before the first
 * scenario. Each scenario has its messages in place before SetScenarios receives it.
 * AddMenuTutorials keeps no state of its own; the links between the parts are the Refs it hands
 * over.
 */
#include "scenes/MenuTutorialsBuilding.h"

#include "engine/GameObject.h"
#include "scenes/TutorialBuilding.h"
#include "tutorials/MessagePopup.h"
#include "tutorials/Scenario1_Hello.h"
#include "tutorials/Scenario2_KeepPlaying.h"
#include "tutorials/Scenario3_SpeedUpTimer.h"
#include "tutorials/Scenario4_GetAchievement.h"
#include "tutorials/Scenario5_BuyTaskPack.h"
#include "tutorials/Scenario6_buyFetaure.h"
#include "tutorials/TutorialController.h"

#include <vector>

namespace bv
{

namespace
{

// ---- Scene settings -------------------------------------------------------------------
// Over the menu's dialogs (a step may spot a button inside one), under the flying rewards.
constexpr int kTutorialCanvasOrder = 58;
// Where the messages stand, reference units from the screen's centre: clear of the first
// game card, which the achievement scenario points into.
constexpr Vec2 kCentre{0.0f, 0.0f};
// Positive y goes up: this one stands 380 units above the centre, kLower 560 units below it.
constexpr Vec2 kUpper{0.0f, 380.0f};
constexpr Vec2 kLower{0.0f, -560.0f};
// ----------------------------------------------------------------------------------------

template <class T> T& AddScenario(const char* name)
{
    // The local Ref ends with this function while the returned reference is still in use, so the
    // object has to be kept alive by something other than this Ref.
    Ref<GameObject> object = GameObject::Create(name);
    return object->AddComponent<T>();
}

Ref<MessagePopup> Message(const TutorialLayer& layer, MessageSettings settings)
{
    // RefAs turns the popup into the Ref<MessagePopup> that the m_messages lists hold.
    return AddTutorialMessage(layer, settings).RefAs<MessagePopup>();
}

} // namespace

void AddMenuTutorials()
{
    // Shared by the messages of all six scenarios, so they stand on the same canvas and sort
    // together at kTutorialCanvasOrder.
    const TutorialLayer layer = AddTutorialLayer(kTutorialCanvasOrder);

    auto& hello = AddScenario<Scenario1_Hello>("Scenario1_Hello");
    // A braced list is evaluated left to right, so the popups are created in the order written
    // here. Fields left out of a settings list keep the defaults of MessageSettings.
    hello.m_messages = {
        Message(layer, {.textKey = "tutorial_hello_welcome",
                        .position = kCentre,
                        .scenario = TutorialScenario::AddGame,
                        .tapStep = 2}),
        Message(layer, {.textKey = "tutorial_hello_tasks",
                        .position = kUpper,
                        .scenario = TutorialScenario::AddGame,
                        .tapStep = 4}),
    };

    auto& keepPlaying = AddScenario<Scenario2_KeepPlaying>("Scenario2_KeepPlaying");
    keepPlaying.m_messages = {
        Message(layer, {.textKey = "tutorial_keepPlaying",
                        .position = kCentre,
                        .scenario = TutorialScenario::KeepPlaying,
                        .tapStep = 2}),
    };

    auto& speedUp = AddScenario<Scenario3_SpeedUpTimer>("Scenario3_SpeedUpTimer");
    // Gives neither a scenario nor a tapStep, so both stay at their defaults, unlike the messages
    // above.
    speedUp.m_messages = {
        Message(layer, {.textKey = "tutorial_speedUp", .position = kLower}),
    };

    auto& achievement = AddScenario<Scenario4_GetAchievement>("Scenario4_GetAchievement");
    achievement.m_messages = {
        Message(layer, {.textKey = "tutorial_achievement_open", .position = kLower}),
        Message(layer, {.textKey = "tutorial_achievement_collect", .position = kLower}),
    };

    auto& taskPack = AddScenario<Scenario5_BuyTaskPack>("Scenario5_BuyTaskPack");
    // Only the middle message names a scenario and a tapStep; the ones before and after it set
    // just text and position.
    taskPack.m_messages = {
        Message(layer, {.textKey = "tutorial_taskPack_more", .position = kLower}),
        Message(layer, {.textKey = "tutorial_taskPack_shop",
                        .position = kCentre,
                        .scenario = TutorialScenario::BuyTasksPack,
                        .tapStep = 4}),
        Message(layer, {.textKey = "tutorial_taskPack_pick", .position = kUpper}),
    };

    auto& feature = AddScenario<Scenario6_buyFetaure>("Scenario6_buyFetaure");
    feature.m_messages = {
        Message(layer, {.textKey = "tutorial_feature_open", .position = kLower}),
        Message(layer, {.textKey = "tutorial_feature_pick", .position = kLower}),
    };

    // The first visit shows the welcome, the next one the word on keeping on playing; the
    // others wait for their moment.
    TutorialController::Instance().SetScenarios({
        hello.RefAs<TutorialScenarioAbstract>(),
        keepPlaying.RefAs<TutorialScenarioAbstract>(),
        speedUp.RefAs<TutorialScenarioAbstract>(),
        achievement.RefAs<TutorialScenarioAbstract>(),
        taskPack.RefAs<TutorialScenarioAbstract>(),
        feature.RefAs<TutorialScenarioAbstract>(),
    });
}

} // namespace bv
