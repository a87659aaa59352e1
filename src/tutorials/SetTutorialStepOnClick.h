#pragma once
// A tap on its object moves the running tutorial of its kind to a step (the "tap to go on"
// of a message).
#include "engine/Component.h"
#include "foundation/Event.h"
#include "tutorials/TutorialScenario.h"

namespace bv
{

class SetTutorialStepOnClick : public Behaviour<SetTutorialStepOnClick>
{
public:
    /// Raised by a tap: the step, and the tutorial it is meant for.
    static inline Event<int, TutorialScenario> SetTutorialStepEvent;

    int m_setStep = 0;
    TutorialScenario m_scenario = TutorialScenario::AddGame;

    /// Binds to the button of its object, when there is one.
    void Awake() override;
    void OnClick();
};

} // namespace bv
