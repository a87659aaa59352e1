#pragma once
// The second menu entry: the tasks tab with a word on keeping on playing.
#include "tutorials/MenuScenario.h"

namespace bv
{

class Scenario2_KeepPlaying : public Behaviour<Scenario2_KeepPlaying, MenuScenario>
{
public:
    [[nodiscard]] TutorialScenario MyScenario() const override
    {
        return TutorialScenario::KeepPlaying;
    }
    void SetStep(int step) override;
    void EndTutorial() override;
};

} // namespace bv
