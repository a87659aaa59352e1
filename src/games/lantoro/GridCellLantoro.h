#pragma once
// A Lantoro board cell. Cells that refill a cleared line grow from nothing; until a cell has
// grown its collider is off, so the finger cannot trace it.
#include "core/GridCell.h"
#include "engine/Routine.h"

namespace bv
{

class GridCellLantoro : public Behaviour<GridCellLantoro, GridCell>
{
public:
    GridCellLantoro() = default;
    /// A copy has the template's settings; a growth under way stays with its own cell.
    GridCellLantoro(const GridCellLantoro& o)
        : Behaviour<GridCellLantoro, GridCell>(o), m_growDelay(o.m_growDelay),
          m_growStep(o.m_growStep)
    {
    }

    // Settings of the cell template.
    float m_growDelay = 0.3f; // seconds at scale 0 before the cell starts to grow
    float m_growStep = 0.1f;  // scale added every frame while growing

    /// Starts the grow routine: collider off, scale 0, the wait, then growing frame by frame
    /// up to scale 1, collider on again.
    void ShowCell();
    /// True from ShowCell until the cell is fully grown and touchable.
    [[nodiscard]] bool IsGrowing() const { return m_grow.IsRunning(); }

private:
    Routine GrowRoutine();

    RoutineHandle m_grow;
};

} // namespace bv
