#pragma once
// Dravik's input: a tap on an empty cell puts the current block there.
#include "core/DrawFigure.h"

namespace bv
{

class GridDravik;

class DrawBlocks_Dravik : public Behaviour<DrawBlocks_Dravik, DrawFigure>
{
public:
    /// The cell animator's trigger played when a block lands on it.
    static constexpr const char* kDrawTrigger = "Draw";

    void Start() override;
    /// On the frame a press starts on an empty cell: the move with that cell.
    void Update() override;
    /// Puts the current block on the cell and makes the move (what a tap does; the
    /// automation places through it too).
    void PlaceBlock(GridCell& cell);
    /// A tap on a free cell.
    void PressCell(GridCell& cell) override;

protected:
    Ref<GridDravik> m_gridDravik;
};

} // namespace bv
