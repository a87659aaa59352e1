/*
 * Collects cells into a trace and hands them to the grid as a move once there are as many as the
 * current figure has blocks. A held press reaches TraceCell through Update, the board's cursor
 * through PressCell, and both add to m_drawedCells. After each new cell CheckDrawedFigure compares
 * the cells tagged "Drawed" on the grid with the figure's shapes. If none fits, the trace is
 * emptied and begins again with that cell.
 */
#include "core/DrawFigure.h"

#include "core/Figure.h"
#include "core/GameController.h"
#include "core/Grid.h"
#include "core/GridCell.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Physics2D.h"

namespace bv
{

void DrawFigure::Update()
{
    if (Input::IsPressBegan())
    {
        // A press that starts off the free cells cancels the tracing.
        if (!IsHitOnEmptyCell())
            ResetAllDrawedSquares();
        // The frame in which a press begins traces nothing; the first cell is taken while the
        // press is held.
        return;
    }
    if (Input::IsPressHeld() && !GameController::DragFigure)
    {
        if (GridCell* cell = IsHitOnEmptyCell())
            TraceCell(*cell);
    }
    if (Input::IsPressEnded())
        m_isFigureWasDrown = false;
}

GridCell* DrawFigure::IsHitOnEmptyCell()
{
    GridCell* cell = BoardCellUnderPress();
    return cell && cell->gameObject().CompareTag("Empty") ? cell : nullptr;
}

GridCell* DrawFigure::BoardCellUnderPress() const
{
    const Camera* camera = Camera::Main();
    if (!camera)
        return nullptr;
    const Vec2 point = camera->ScreenToWorldPoint(Input::PressPosition()).XY();
    for (Collider2D* hit : Physics2D::OverlapPointAll(point, m_layer))
    {
        GridCell* cell = hit->gameObject().GetComponent<GridCell>();
        if (cell && cell->IsAtRestOnBoard())
            return cell;
    }
    return nullptr;
}

void DrawFigure::PressCell(GridCell& cell)
{
    if (cell.gameObject().CompareTag("Empty") && cell.IsAtRestOnBoard() &&
        !GameController::DragFigure)
        TraceCell(cell);
}

void DrawFigure::TraceCell(GridCell& cell)
{
    Figure* figure = GameController::CurrentFigure.Get();
    Grid* grid = Grid::instance.Get();
    const std::optional<Vec2> position = TracedPosition(cell);
    if (!figure || !grid || !position)
        return;
    // Marked and listed before the check, which counts tagged cells on the grid against the length
    // of the list.
    cell.SetState(GridCellState::Drawed);
    m_drawedCells.push_back(cell.RefAs<GridCell>());
    if (!CheckDrawedFigure(*position))
    {
        // No orientation holds the tracing: it starts over from the newest cell.
        ResetAllDrawedSquares();
        // The reset has emptied this cell along with the others, so it has to be marked and listed
        // again.
        cell.SetState(GridCellState::Drawed);
        m_drawedCells.push_back(cell.RefAs<GridCell>());
        return;
    }
    if (DrawedCellsCount() == figure->BlockCount())
    {
        std::vector<Ref<GridCell>> cells;
        // The list is emptied before the move, so a reset during it cannot turn the played cells
        // back to empty. BoardCursor also reads a count of 0 afterwards as a finished figure and
        // lifts its pen.
        cells.swap(m_drawedCells);
        grid->PlayerMove(cells);
    }
}

std::optional<Vec2> DrawFigure::TracedPosition(const GridCell& cell) const
{
    return cell.transform().Position().XY();
}

bool DrawFigure::CheckDrawedFigure(Vec2 position)
{
    const Figure* figure = GameController::CurrentFigure.Get();
    const Grid* grid = Grid::instance.Get();
    if (!figure || !grid)
        return false;
    const int traced = DrawedCellsCount();
    const Vec2Int newest{static_cast<int>(std::lround(position.x)),
                         static_cast<int>(std::lround(position.y))};
    const int blocks = figure->BlockCount();
    for (int k = 0; k < blocks; ++k)
    {
        for (const Shape& shape : figure->Shapes)
        {
            if (k >= static_cast<int>(shape.m_points.size()))
                continue;
            // Lays block k on the newest cell. With (4, 4) and (5, 4) traced, the latter newest,
            // and a shape (0, 0), (1, 0), (2, 0), k = 0 covers only one traced cell; k = 1 puts
            // the anchor on (4, 4) and covers both, so the trace fits.
            const Vec2Int anchor = newest - shape.m_points[static_cast<size_t>(k)];
            int count = 0;
            for (const Vec2Int p : shape.m_points)
            {
                const Vec2Int c = anchor + p;
                if (!Grid::InsideBorder(static_cast<float>(c.x), static_cast<float>(c.y)))
                    break;
                const GridCell* cell = grid->GetCell(c.x, c.y);
                if (cell && cell->gameObject().CompareTag("Drawed"))
                    ++count;
            }
            if (count == traced)
                return true;
        }
    }
    return false;
}

void DrawFigure::ResetAllDrawedSquares()
{
    for (const auto& ref : m_drawedCells)
        if (GridCell* cell = ref.Get())
            cell->SetState(GridCellState::Empty);
    m_drawedCells.clear();
}

} // namespace bv
