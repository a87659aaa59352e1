#pragma once
// The shape the figure tutorials share: one figure a step, in a fixed order, the pointer
// watched from the first step, and the step after the last figure ends the tutorial.
#include "tutorials/GameTutorialAbstract.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace bv
{

class ScriptedGameTutorial : public Behaviour<ScriptedGameTutorial, GameTutorialAbstract>
{
public:
    /// One figure of the script: its name and its target cells in drawing order.
    struct ScriptedFigure
    {
        std::string name;
        std::vector<Vec2Int> cells;
    };

    void SetStep(int tutorialStep) override;
    /// The step that ends the tutorial: the one after the last figure.
    [[nodiscard]] int EndingStep() const { return static_cast<int>(m_order.size()) + 1; }
    /// The figure names, step 1 first.
    [[nodiscard]] const std::vector<std::string>& Order() const { return m_order; }

protected:
    /// Fills the figures and their order from a script.
    void SetScript(std::initializer_list<ScriptedFigure> script);

    std::vector<std::string> m_order;
};

} // namespace bv
