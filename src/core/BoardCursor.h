#pragma once
// The board's cursor for keys and pads: one cell, stepped by the arrows, the d-pad or the
// stick while the board has the focus (KeyFocus). It plays through the scene's own input on
// the same object, so that a cell reached by keys behaves as one reached by a finger:
//  - dragging (DragFigure): the figure follows the cursor with its ghost and lit rows, and
//    Activate places it where the ghost is; Switch lets the other slot's figure follow;
//  - tracing (DrawFigure): Activate puts the pen down on the cursor's cell (and lifts it
//    again), each step with the pen down traces the cell stepped on under the same
//    orientation rules, and Cancel starts the trace over;
//  - where a tap is the move (the board keeps traced cells), Activate taps the cell.
// Hold swaps the current figure with the hold slot's in every game.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace bv
{

class DragFigure;
class DrawFigure;
class Figure;
class Grid;

class BoardCursor : public Behaviour<BoardCursor>
{
public:
    /// The cell under the cursor, board [x, y].
    [[nodiscard]] Vec2Int Cell() const { return m_cell; }
    /// Whether the pen is down: each step traces.
    [[nodiscard]] bool IsTracing() const { return m_tracing; }
    /// The figure that follows the cursor (dragging games), or none.
    [[nodiscard]] Figure* FollowingFigure() const;

    void Update() override;
    void OnDisable() override;

private:
    void LendBoard(const Grid& grid);
    void Step(const Grid& grid, Vec2Int by);
    void PlayDragging(DragFigure& drag);
    void PlayTracing(DrawFigure& draw, const Grid& grid);
    void TraceHere(DrawFigure& draw);
    void Follow();
    void LetGo();

    Vec2Int m_cell;
    bool m_placed = false; // the cursor has been put on the board's middle
    bool m_tracing = false;
    bool m_followHold = false;
    Ref<Figure> m_following;
};

} // namespace bv
