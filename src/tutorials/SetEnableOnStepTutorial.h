#pragma once
// Enables or disables scene components at once when its scenario reaches a step.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "tutorials/TutorialScenario.h"

#include <vector>

namespace bv
{

class SetEnableOnStepTutorial : public Behaviour<SetEnableOnStepTutorial>
{
public:
    struct TutorialStep
    {
        bool m_enableState = true;
        int m_setOnStep = 0;
        std::vector<Ref<Component>> m_components;
    };

    TutorialScenario m_scenario = TutorialScenario::AddGame;
    std::vector<TutorialStep> m_steps;

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnChangeStep(int step, TutorialScenario scenario);
};

} // namespace bv
