#include "OstrelSceneFixture.h"

#include "core/DrawFigure.h"
#include "core/FigureSpawner.h"
#include "core/GameController.h"
#include "core/GameHeader.h"
#include "core/GridCell.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "games/ostrel/GridOstrel.h"
#include "scenes/OstrelScene.h"

#include <sstream>

namespace bv::test
{

namespace
{

GridOstrel& Board()
{
    return static_cast<GridOstrel&>(*Grid::instance);
}

bool CellsAtRest()
{
    const Grid& grid = *Grid::instance;
    for (int x = 0; x < grid.Columns(); ++x)
        for (int y = 0; y < grid.Rows(); ++y)
            if (const GridCell* cell = grid.GetCell(x, y); !cell || cell->IsMovingToTarget())
                return false;
    return true;
}

} // namespace

void OstrelSceneTest::SetUp()
{
    EngineTest::SetUp();
    RegisterOstrelScene();
    SceneManager::LoadScene("Ostrel");
    StepFrames(1);
    WaitUntilReady();
    ASSERT_TRUE(IsReady());
    ASSERT_NE(dynamic_cast<GridOstrel*>(Grid::instance.Get()), nullptr);
}

bool OstrelSceneTest::IsReady()
{
    const GameController* controller = GameController::instance.Get();
    const Grid* grid = Grid::instance.Get();
    return controller && grid && grid->IsInstantiatedGrid && !controller->IsPause &&
           GameController::CurrentFigure.IsValid() && CellsAtRest();
}

void OstrelSceneTest::WaitUntilReady(int maxFrames)
{
    for (int i = 0; i < maxFrames && !IsReady(); ++i)
        StepFrames(1);
}

void OstrelSceneTest::WaitAtRest(const Ref<Figure>& figure, int maxFrames)
{
    for (int i = 0; i < maxFrames; ++i)
    {
        const Figure* f = figure.Get();
        if (!f)
            return;
        const Vec3 p = f->transform().Position();
        if (p.x == f->InactivePosition.x && p.y == f->InactivePosition.y)
            return;
        StepFrames(1);
    }
}

void OstrelSceneTest::DealLine(const std::string& next, const std::string& current,
                               const std::string& hold)
{
    FigureSpawner::instance->SetFigureLine(next, current, hold);
    StepFrames(1); // the new figures start
    WaitAtRest(GameController::CurrentFigure);
    WaitAtRest(GameController::HoldFigure);
    WaitAtRest(GameController::NextFigure);
}

void OstrelSceneTest::EnableHoldZone()
{
    GameController::instance->HoldZoneAvailable = true;
    GameHeader::instance->Init();
}

void OstrelSceneTest::SetBoard(const std::string& ascii)
{
    std::vector<std::string> lines;
    std::istringstream in(ascii);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    const Grid& grid = *Grid::instance;
    // A tracing under way would count cells of the old board.
    if (Ref<GameObject> inputs = GameObject::Find("Inputs"))
        if (DrawFigure* draw = inputs->GetComponentInChildren<DrawFigure>())
            draw->ResetAllDrawedSquares();
    ASSERT_EQ(static_cast<int>(lines.size()), grid.Rows());
    for (int row = 0; row < grid.Rows(); ++row)
    {
        const std::string& line = lines[static_cast<size_t>(grid.Rows() - 1 - row)];
        ASSERT_EQ(static_cast<int>(line.size()), grid.Columns());
        for (int x = 0; x < grid.Columns(); ++x)
            grid.GetCell(x, row)->SetState(
                line[static_cast<size_t>(x)] == '#' ? GridCellState::Full : GridCellState::Empty);
    }
}

std::string OstrelSceneTest::BoardAscii()
{
    const Grid& grid = *Grid::instance;
    std::string out;
    for (int y = grid.Rows() - 1; y >= 0; --y)
    {
        for (int x = 0; x < grid.Columns(); ++x)
        {
            const GridCell* cell = grid.GetCell(x, y);
            out += !cell ? '?' : cell->gameObject().CompareTag("Full") ? '#' : '.';
        }
        out += '\n';
    }
    return out;
}

std::string OstrelSceneTest::EmptyBoard()
{
    const Grid& grid = *Grid::instance;
    std::string out;
    for (int y = 0; y < grid.Rows(); ++y)
        out += std::string(static_cast<size_t>(grid.Columns()), '.') + "\n";
    return out;
}

Vec2 OstrelSceneTest::ScreenOf(Vec2 world)
{
    return Camera::Main()->WorldToScreenPoint(Vec3(world, 0.0f));
}

Vec2 OstrelSceneTest::ScreenOfCell(Vec2Int cell)
{
    return ScreenOf(Board().WorldPosition(cell.x, cell.y));
}

void OstrelSceneTest::Trace(const std::vector<Vec2Int>& cells)
{
    Input::InjectPress(ScreenOfCell(cells.front()));
    StepFrames(1);
    for (const Vec2Int c : cells)
    {
        Input::InjectMove(ScreenOfCell(c));
        StepFrames(1);
    }
}

void OstrelSceneTest::Lift()
{
    Input::InjectRelease(Input::PressPosition());
    StepFrames(1);
}

std::vector<Vec2Int> OstrelSceneTest::TaggedCells(const char* tag)
{
    std::vector<Vec2Int> out;
    const Grid& grid = *Grid::instance;
    for (int y = 0; y < grid.Rows(); ++y)
        for (int x = 0; x < grid.Columns(); ++x)
            if (const GridCell* cell = grid.GetCell(x, y);
                cell && cell->gameObject().CompareTag(tag))
                out.push_back({x, y});
    return out;
}

} // namespace bv::test
