#pragma once
// A box waiting on its timer, for a player with nothing left to play: the tasks tab with
// only that box taking a press, and the hand on it; the press offers the speed-up.
#include "tutorials/MenuScenario.h"

namespace bv
{

class BoxUI;

class Scenario3_SpeedUpTimer : public Behaviour<Scenario3_SpeedUpTimer, MenuScenario>
{
public:
    /// The waiting box's own button: in the wait, a press on it is the speed-up.
    Ref<Button> m_speedUpButton;

    [[nodiscard]] TutorialScenario MyScenario() const override
    {
        return TutorialScenario::SpeedUpTask;
    }
    /// No task in hand, and a box to speed up.
    [[nodiscard]] bool CanIStartTutorial() override;
    void SetStep(int step) override;

    /// The first box of the tasks tab that waits on its timer; none when no box waits.
    [[nodiscard]] static BoxUI* FirstWaitingBox();
};

} // namespace bv
