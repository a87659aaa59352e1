#pragma once
// The tutorial pieces a scene with tutorials carries: a canvas over the scene's own UI with
// the dimming mask, the pointing hand, the tutorial's messages and the skip button; and, in a
// game scene, the game's tutorial wired to the controller and the start sequence.
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "tutorials/TutorialScenario.h"

#include <string>

namespace bv
{

class GameController;
class GameTutorialAbstract;
class HandTutorial;
class MessagePopup;
class TutorialMask;

/// The skip button's object name (tests and the bots press it).
inline constexpr const char* kTutorialSkipButtonName = "btn_skipTutorial";

struct TutorialLayer
{
    Ref<GameObject> canvas;
    Ref<TutorialMask> mask;
    Ref<HandTutorial> hand;
    Ref<GameObject> skip;
};

/// The tutorial canvas, drawn over the scene's UI and under its dialogs when `order` says so.
TutorialLayer AddTutorialLayer(int order);

/// Where a message sits and what it says; with a step it carries a button that sets it.
struct MessageSettings
{
    std::string textKey;
    Vec2 position{0.0f, 0.0f}; // reference units from the screen centre
    Vec2 size{860.0f, 420.0f};
    TutorialScenario scenario = TutorialScenario::AddGame;
    int tapStep = 0; // 0: no button
};

/// A hidden message pop-up on the tutorial canvas.
MessagePopup& AddTutorialMessage(const TutorialLayer& layer, const MessageSettings& settings);

/// The tutorial canvas of a game scene: over the HUD, under the one-time tip and the flying
/// rewards.
inline constexpr int kGameTutorialOrder = 45;

/// Wires the scene's tutorials: the controller asks the game's tutorial whether the game is
/// still in it, the start sequence first offers the task bar's scenario (on `layer`) and then
/// starts the game's tutorial, and the task timer waits for both.
void WireGameTutorial(GameController& controller, GameTutorialAbstract& tutorial,
                      const TutorialLayer& layer);

/// "GameTutorial" with the game's tutorial T and the tutorial canvas, wired to `controller`.
template <class T> T& AddGameTutorial(GameController& controller)
{
    const TutorialLayer layer = AddTutorialLayer(kGameTutorialOrder);
    Ref<GameObject> object = GameObject::Create("GameTutorial");
    T& tutorial = object->AddComponent<T>();
    WireGameTutorial(controller, tutorial, layer);
    return tutorial;
}

} // namespace bv
