#pragma once
// Shows or hides scene objects when its scenario reaches a step, each entry after its delay.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "tutorials/TutorialScenario.h"

#include <vector>

namespace bv
{

class GameObject;

class SetActiveOnTutorialStep : public Behaviour<SetActiveOnTutorialStep>
{
public:
    struct TutorialStep
    {
        bool m_activeState = true;
        int m_setOnStep = 0;
        float m_delay = 0.0f; // seconds
        std::vector<Ref<GameObject>> m_objects;
    };

    TutorialScenario m_scenario = TutorialScenario::AddGame;
    std::vector<TutorialStep> m_steps;

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnChangeStep(int step, TutorialScenario scenario);
    Routine SetActive(TutorialStep entry);
};

} // namespace bv
