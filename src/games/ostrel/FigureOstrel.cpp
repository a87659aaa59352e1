#include "games/ostrel/FigureOstrel.h"

#include "core/GameController.h"
#include "core/GameHeader.h"
#include "core/Grid.h"
#include "core/GridCell.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Physics2D.h"

namespace bv
{

const Shape* FigureOstrel::ShapeForColumn(int x) const
{
    const size_t index = IsOddColumn(x) ? 1 : 0;
    return index < Shapes.size() ? &Shapes[index] : nullptr;
}

bool FigureOstrel::IsPressOnFigure() const
{
    const Camera* camera = Camera::Main();
    // The next figure's collider is off, so only the current and hold figures answer.
    const auto* box = gameObject().GetComponent<BoxCollider2D>();
    if (!camera || !box)
        return false;
    return box->OverlapPoint(camera->ScreenToWorldPoint(Input::PressPosition()).XY());
}

void FigureOstrel::FigureLateUpdate()
{
    if (m_isDrawed)
        return;
    // Paused (a dialog, the end check, game over) the board takes no input; nor does this.
    const GameController* controller = GameController::instance.Get();
    const bool paused = controller && controller->IsPause;
    if (!paused && Input::IsPressBegan() && IsPressOnFigure())
        if (GameHeader* header = GameHeader::instance.Get())
            header->SwitchFigures();
    MoveToRest();
}

const std::vector<Vec2>& FigureOstrel::GetAvaliablePlaceOnGrid()
{
    m_avaliablePlaceOnGrid.clear();
    const Grid* grid = Grid::instance.Get();
    if (!grid)
        return m_avaliablePlaceOnGrid;
    const size_t blocks = static_cast<size_t>(BlockCount());
    const int columns = grid->Columns();
    const int rows = grid->Rows();
    auto isFree = [&](int x, int y)
    {
        if (x < 0 || y < 0 || x >= columns || y >= rows)
            return false;
        const GridCell* cell = grid->GetCell(x, y);
        return cell && !cell->gameObject().CompareTag("Full");
    };
    for (int y = 0; y < rows; ++y)
    {
        for (int x = 0; x < columns; ++x)
        {
            if (!isFree(x, y))
                continue;
            const Shape* shape = ShapeForColumn(x);
            if (!shape)
                continue;
            m_avaliablePlaceOnGrid.clear();
            for (const Vec2Int p : shape->m_points)
            {
                const int px = x + p.x;
                const int py = y + p.y;
                if (!isFree(px, py))
                    break;
                m_avaliablePlaceOnGrid.push_back({static_cast<float>(px), static_cast<float>(py)});
            }
            if (m_avaliablePlaceOnGrid.size() == blocks)
                return m_avaliablePlaceOnGrid;
        }
    }
    m_avaliablePlaceOnGrid.clear();
    return m_avaliablePlaceOnGrid;
}

} // namespace bv
