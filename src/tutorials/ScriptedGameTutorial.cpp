/*
 * Plays a script of figures, one a step: m_order holds the sequence and m_figures the cells by
 * name.
 */
#include "tutorials/ScriptedGameTutorial.h"

namespace bv
{

void ScriptedGameTutorial::SetStep(int tutorialStep)
{
    GameTutorialAbstract::SetStep(tutorialStep);
    if (tutorialStep == 1)
        isCheckInput = true;
    // Steps count from 1 and m_order from 0: with three figures, step 3 shows m_order[2] and step
    // 4 ends.
    if (tutorialStep >= 1 && tutorialStep < EndingStep())
        ShowFigure(m_order[static_cast<size_t>(tutorialStep - 1)]);
    else if (tutorialStep == EndingStep())
        EndTutorial();
}

void ScriptedGameTutorial::SetScript(std::initializer_list<ScriptedFigure> script)
{
    m_figures.clear();
    m_order.clear();
    for (const ScriptedFigure& figure : script)
    {
        m_figures[figure.name] = figure.cells;
        m_order.push_back(figure.name);
    }
}

} // namespace bv
