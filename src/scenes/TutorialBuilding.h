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

/// Wires the scene's tutorial: the controller asks it whether the game is still in its
/// tutorial, and the start sequence starts it once the first figures are dealt.
void WireGameTutorial(GameController& controller, GameTutorialAbstract& tutorial);

/// "GameTutorial" with the game's tutorial T and the tutorial canvas, wired to `controller`.
template <class T> T& AddGameTutorial(GameController& controller)
{
    AddTutorialLayer(45);
    Ref<GameObject> object = GameObject::Create("GameTutorial");
    T& tutorial = object->AddComponent<T>();
    WireGameTutorial(controller, tutorial);
    return tutorial;
}

} // namespace bv
