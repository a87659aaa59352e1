#pragma once
// The first game played for a task: the task bar is spotted with a word on what it counts.
// It runs in the game scene, before the game starts.
#include "engine/Math.h"
#include "tutorials/TutorialScenarioAbstract.h"

#include <string>

namespace bv
{

class Scenario_SeeTask : public Behaviour<Scenario_SeeTask, TutorialScenarioAbstract>
{
public:
    /// The task bar's object, spotted with its own size grown by this.
    std::string m_taskBarName = "TaskProgressbar";
    Vec2 m_spotGrow{1.08f, 1.5f};

    [[nodiscard]] TutorialScenario MyScenario() const override { return TutorialScenario::SeeTask; }
    /// Only in a game, and only in one played for a task.
    [[nodiscard]] bool CanIStartTutorial() override;
    void OnTabHasBeenOpened(int /*tabIndex*/) override {}
    void SetStep(int step) override;
};

} // namespace bv
