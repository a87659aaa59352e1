#pragma once
// The first visit: the games tab with a word of welcome, then a slide to the tasks tab, which
// glides to its end while the player reads what tasks are for.
#include "tutorials/MenuScenario.h"

namespace bv
{

class Scenario1_Hello : public Behaviour<Scenario1_Hello, MenuScenario>
{
public:
    /// Seconds after the slide starts before the tasks tab glides to its end.
    float m_glideDelay = 0.3f;
    float m_glideTime = 0.5f;

    [[nodiscard]] TutorialScenario MyScenario() const override { return TutorialScenario::AddGame; }
    void SetStep(int step) override;
    void OnTabHasBeenOpened(int tabIndex) override;

private:
    Routine GlideTasksTabToItsEnd();
};

} // namespace bv
