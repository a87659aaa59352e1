#pragma once
// Moves the hand when its scenario reaches a step: to an optional first spot, then after a
// delay to the entry's spot, tapping there when the entry says so.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "foundation/Event.h"
#include "tutorials/TutorialScenario.h"

#include <optional>
#include <vector>

namespace bv
{

class GameObject;

class MoveHandOnTutorialStep : public Behaviour<MoveHandOnTutorialStep>
{
public:
    /// The hand goes to this world point.
    static inline Event<Vec2> MoveHandEvent;
    /// The hand taps where it is.
    static inline Event<> ShowClickEvent;

    struct TutorialStep
    {
        std::optional<Vec2> m_pointBoforeDelay; // world point shown first
        Ref<GameObject> m_point;                // its world position is where the hand goes
        int m_moveOnStep = 0;
        bool m_showClickOnStep = false;
        float m_delay = 0.0f; // seconds
    };

    TutorialScenario m_scenario = TutorialScenario::AddGame;
    std::vector<TutorialStep> m_steps;

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnChangeStep(int step, TutorialScenario scenario);
    Routine MoveHand(TutorialStep entry);
};

} // namespace bv
