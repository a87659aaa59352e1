#pragma once
// Tracing while a tutorial runs: only the cells the tutorial asks for take the finger, a
// finished figure tells the tutorial to go on, and the finger has to come up before the next
// figure. With no tutorial running it traces as its base does. The tracing inputs of the
// tutorial scenes derive from it over their own base.
#include "core/DrawFigure.h"
#include "core/Figure.h"
#include "core/GameController.h"
#include "core/GridCell.h"
#include "engine/Input.h"
#include "tutorials/GameTutorialAbstract.h"

#include <optional>

namespace bv
{

template <class Self, class Base> class TutorialTracing : public Behaviour<Self, Base>
{
public:
    void Update() override
    {
        GameTutorialAbstract* tutorial = GameTutorialAbstract::Running();
        if (!tutorial)
        {
            Base::Update();
            return;
        }
        if ((Input::IsPressBegan() || Input::IsPressHeld()) && !GameController::DragFigure &&
            !this->m_isFigureWasDrown)
        {
            GridCell* cell = this->IsHitOnEmptyCell();
            const std::optional<Vec2Int> at = cell ? cell->GridCoordinates() : std::nullopt;
            if (at && tutorial->CompareCellWithCurrentFigure(*at))
                TraceForTutorial(*cell, *tutorial);
        }
        if (Input::IsPressEnded())
            this->m_isFigureWasDrown = false;
    }

private:
    void TraceForTutorial(GridCell& cell, GameTutorialAbstract& tutorial)
    {
        const Figure* figure = GameController::CurrentFigure.Get();
        if (!figure)
            return;
        const bool completes = this->DrawedCellsCount() + 1 == figure->BlockCount();
        this->TraceCell(cell);
        // The base made the move when the figure was complete and the list is empty again.
        if (completes && this->DrawedCellsCount() == 0)
        {
            this->m_isFigureWasDrown = true;
            tutorial.SetNextStep();
        }
    }
};

} // namespace bv
