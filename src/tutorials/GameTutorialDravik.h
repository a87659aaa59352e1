#pragma once
// Dravik's first play: nine taps, one cell each, that make two matches and then a full row.
// The cells of earlier taps keep their picture but stop blinking, so the player sees the
// line being built.
#include "tutorials/GameTutorialAbstract.h"

namespace bv
{

class GameTutorialDravik : public Behaviour<GameTutorialDravik, GameTutorialAbstract>
{
public:
    static constexpr int kEndingStep = 10;

    [[nodiscard]] TutorialScenario MyScenario() const override
    {
        return TutorialScenario::DravikTutorial;
    }
    void InitFigures() override;
    void SetStep(int tutorialStep) override;
    /// The block name of a step ("DravikBlock_3").
    [[nodiscard]] static std::string BlockName(int step);

private:
    static void StopBlinking(const std::vector<Vec2Int>& cells);
};

} // namespace bv
