#include "core/BoardCursor.h"

#include "core/BacklightFigure.h"
#include "core/DragFigure.h"
#include "core/DrawFigure.h"
#include "core/Figure.h"
#include "core/GameController.h"
#include "core/GameHeader.h"
#include "core/Grid.h"
#include "core/GridCell.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/KeyFocus.h"

#include <algorithm>
#include <cmath>

namespace bv
{

namespace
{

/// The screen rect of a world box (the camera looks straight at the board).
Rect ScreenBox(const Camera& camera, Vec2 low, Vec2 high)
{
    const Vec2 a = camera.WorldToScreenPoint(Vec3(low, 0.0f));
    const Vec2 b = camera.WorldToScreenPoint(Vec3(high, 0.0f));
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

/// The figure and its ghost at `origin`; the ghost goes where the figure's own LateUpdate
/// would put it, so that a placement in this very frame goes where the player sees it.
void PutAt(Figure& figure, Vec2 origin)
{
    figure.transform().SetPosition(Vec3(origin, 0.0f));
    if (BacklightFigure* ghost = figure.backlightFigure.Get())
        ghost->transform().SetPosition(Vec3(Grid::RoundVec2(origin), 0.0f));
}

/// How far cells must move to lie on the board.
Vec2 IntoBoard(const std::vector<Vec2>& cells, const Grid& grid)
{
    if (cells.empty())
        return {};
    float minX = cells.front().x, maxX = minX, minY = cells.front().y, maxY = minY;
    for (const Vec2 c : cells)
    {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    const float right = static_cast<float>(grid.Columns() - 1);
    const float top = static_cast<float>(grid.Rows() - 1);
    return {std::max(0.0f, -minX) - std::max(0.0f, maxX - right),
            std::max(0.0f, -minY) - std::max(0.0f, maxY - top)};
}

bool IsPlaying()
{
    const GameController* controller = GameController::instance.Get();
    return controller && !controller->IsPause && !controller->IsEndOfGame();
}

} // namespace

Figure* BoardCursor::FollowingFigure() const
{
    return m_following.Get();
}

void BoardCursor::Update()
{
    Grid* grid = Grid::instance.Get();
    if (!grid || !grid->IsInstantiatedGrid)
    {
        KeyFocus::SetWorldRegion(std::nullopt);
        return;
    }
    LendBoard(*grid);
    if (!Input::IsUsingKeys() || !KeyFocus::IsWorldFocused() || !IsPlaying())
    {
        // As a finger lifted: traced cells stay, the figure goes back to its slot.
        m_tracing = false;
        LetGo();
        return;
    }
    const std::pair<Key, Vec2Int> steps[] = {
        {Key::Up, {0, 1}}, {Key::Down, {0, -1}}, {Key::West, {-1, 0}}, {Key::East, {1, 0}}};
    DrawFigure* draw = gameObject().GetComponent<DrawFigure>();
    for (const auto& [key, by] : steps)
        if (KeyFocus::IsWorldKeyDown(key))
        {
            Step(*grid, by);
            if (draw && m_tracing)
                TraceHere(*draw);
        }
    if (KeyFocus::IsWorldKeyDown(Key::Hold))
        if (GameHeader* header = GameHeader::instance.Get())
            header->SwitchFigures();
    if (DragFigure* drag = gameObject().GetComponent<DragFigure>())
        PlayDragging(*drag);
    else if (draw)
        PlayTracing(*draw, *grid);
}

void BoardCursor::OnDisable()
{
    LetGo();
    m_tracing = false;
    KeyFocus::SetWorldRegion(std::nullopt);
}

void BoardCursor::LendBoard(const Grid& grid)
{
    const Camera* camera = Camera::Main();
    if (!camera)
        return;
    if (!m_placed)
    {
        m_cell = {grid.Columns() / 2, grid.Rows() / 2};
        m_placed = true;
    }
    const Vec2 board{static_cast<float>(grid.Columns()), static_cast<float>(grid.Rows())};
    KeyFocus::SetWorldRegion(ScreenBox(*camera, {-0.5f, -0.5f}, board - Vec2{0.5f, 0.5f}));
    Vec2 at{static_cast<float>(m_cell.x), static_cast<float>(m_cell.y)};
    if (const GridCell* cell = grid.GetCell(m_cell.x, m_cell.y))
        at = cell->transform().Position().XY(); // the cells of some boards sit off the square
    KeyFocus::SetWorldRing(ScreenBox(*camera, at - Vec2{0.5f, 0.5f}, at + Vec2{0.5f, 0.5f}));
}

void BoardCursor::Step(const Grid& grid, Vec2Int by)
{
    m_cell.x = std::clamp(m_cell.x + by.x, 0, grid.Columns() - 1);
    m_cell.y = std::clamp(m_cell.y + by.y, 0, grid.Rows() - 1);
}

void BoardCursor::PlayDragging(DragFigure& drag)
{
    if (KeyFocus::IsWorldKeyDown(Key::Switch))
        m_followHold = !m_followHold && GameController::HoldFigure.IsValid();
    Follow();
    Figure* figure = m_following.Get();
    Grid* grid = Grid::instance.Get();
    if (!KeyFocus::IsWorldKeyDown(Key::Activate) || !figure || !grid)
        return;
    // A ghost off the free cells places nothing, and the figure stays on the cursor.
    if (!grid->CanIPutTheFigure(*figure))
        return;
    drag.TryPurFigureOnGrid();
    LetGo();
    m_followHold = false;
}

void BoardCursor::PlayTracing(DrawFigure& draw, const Grid& grid)
{
    if (KeyFocus::IsWorldKeyDown(Key::Cancel))
    {
        draw.ResetAllDrawedSquares();
        m_tracing = false;
    }
    if (!KeyFocus::IsWorldKeyDown(Key::Activate))
        return;
    if (grid.KeepsTracedCells())
    {
        if (GridCell* cell = grid.GetCell(m_cell.x, m_cell.y))
            draw.PressCell(*cell);
        return;
    }
    m_tracing = !m_tracing;
    if (m_tracing)
        TraceHere(draw);
}

void BoardCursor::TraceHere(DrawFigure& draw)
{
    const Grid* grid = Grid::instance.Get();
    GridCell* cell = grid ? grid->GetCell(m_cell.x, m_cell.y) : nullptr;
    if (!cell)
        return;
    draw.PressCell(*cell);
    // A finished figure is a move made: the pen comes up with it.
    if (draw.DrawedCellsCount() == 0)
        m_tracing = false;
}

void BoardCursor::Follow()
{
    if (Input::IsPressHeld())
        return; // the mouse is dragging
    Ref<Figure> wanted = m_followHold ? GameController::HoldFigure : GameController::CurrentFigure;
    Figure* figure = wanted.Get();
    if (!m_following.Is(figure))
        LetGo();
    if (!figure || figure->IsDrawed())
        return;
    GameController::DragFigure = wanted;
    m_following = wanted;
    figure->SetSortingLayer("Figure");
    figure->IsActive = true;
    // The figure's middle on the cursor, its blocks on whole cells, as a finger would hold it;
    // at the board's edges it is pushed in, so that every cell of the board can be reached.
    const Vec2 cell{static_cast<float>(m_cell.x), static_cast<float>(m_cell.y)};
    const Vec2 origin = cell - Grid::RoundVec2(figure->GetVectorToCenter(1.0f));
    PutAt(*figure, origin);
    if (BacklightFigure* ghost = figure->backlightFigure.Get())
        if (const Grid* grid = Grid::instance.Get())
            PutAt(*figure, origin + IntoBoard(ghost->GetBlockPositions(), *grid));
}

void BoardCursor::LetGo()
{
    // The cursor runs before the scene's input, so a press that takes over finds the figure
    // back in its slot.
    Figure* figure = m_following.Get();
    m_following.Reset();
    if (!figure || !GameController::DragFigure.Is(figure))
        return;
    figure->SetSortingLayer("FigureGhost");
    figure->IsActive = false;
    GameController::DragFigure.Reset();
}

} // namespace bv
