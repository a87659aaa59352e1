#include "LantoroSceneFixture.h"

#include "core/DrawFigure.h"
#include "core/FigureSpawner.h"
#include "core/GameController.h"
#include "core/GridCell.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "games/lantoro/GridCellLantoro.h"
#include "games/lantoro/GridLantoro.h"
#include "scenes/LantoroScene.h"

#include <sstream>

namespace bv::test
{

namespace
{
constexpr int kRestFramesLimit = 240;

void WaitAtRest(const Ref<Figure>& figure)
{
    for (int i = 0; i < kRestFramesLimit; ++i)
    {
        const Figure* f = figure.Get();
        if (!f)
            return;
        const Vec3 p = f->transform().Position();
        if (p.x == f->InactivePosition.x && p.y == f->InactivePosition.y)
            return;
        Engine::Step();
    }
}
} // namespace

void LantoroSceneTest::SetUp()
{
    EngineTest::SetUp();
    RegisterLantoroScene();
    RestartGame();
    ASSERT_TRUE(IsReady());
}

void LantoroSceneTest::RestartGame()
{
    SceneManager::LoadScene("Lantoro");
    StepFrames(1);
    WaitUntilReady();
}

bool LantoroSceneTest::IsReady()
{
    const GameController* controller = GameController::instance.Get();
    const auto* grid = dynamic_cast<const GridLantoro*>(Grid::instance.Get());
    return controller && grid && grid->IsInstantiatedGrid && !controller->IsPause &&
           !grid->IsMoving && !grid->IsAnyCellGrowing() && GameController::CurrentFigure.IsValid();
}

void LantoroSceneTest::WaitUntilReady(int maxFrames)
{
    for (int i = 0; i < maxFrames && !IsReady(); ++i)
        StepFrames(1);
}

void LantoroSceneTest::DealLine(const std::string& next, const std::string& current,
                                const std::string& hold)
{
    FigureSpawner::instance->SetFigureLine(next, current, hold);
    StepFrames(1); // the new figures start
    WaitAtRest(GameController::CurrentFigure);
    WaitAtRest(GameController::HoldFigure);
    WaitAtRest(GameController::NextFigure);
}

GridLantoro& LantoroSceneTest::Board()
{
    return dynamic_cast<GridLantoro&>(*Grid::instance);
}

GridCellLantoro* LantoroSceneTest::CellAt(int x, int y)
{
    return dynamic_cast<GridCellLantoro*>(Board().GetCell(x, y));
}

void LantoroSceneTest::SetBoard(const std::string& ascii)
{
    std::vector<std::string> lines;
    std::istringstream in(ascii);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    const Grid& grid = Board();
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

std::string LantoroSceneTest::BoardAscii()
{
    const Grid& grid = Board();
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

Vec2 LantoroSceneTest::ScreenOfCell(Vec2Int cell)
{
    return Camera::Main()->WorldToScreenPoint(
        Vec3(static_cast<float>(cell.x), static_cast<float>(cell.y), 0.0f));
}

void LantoroSceneTest::Trace(const std::vector<Vec2Int>& cells)
{
    Input::InjectPress(ScreenOfCell(cells.front()));
    StepFrames(1);
    for (const Vec2Int c : cells)
    {
        Input::InjectMove(ScreenOfCell(c));
        StepFrames(1);
    }
}

void LantoroSceneTest::Lift()
{
    Input::InjectRelease(Input::PressPosition());
    StepFrames(1);
}

void LantoroSceneTest::Tap(const Figure& figure)
{
    const Vec2 at = Camera::Main()->WorldToScreenPoint(Vec3(figure.CenterOfFigure(), 0.0f));
    Input::InjectPress(at);
    StepFrames(1);
    Input::InjectRelease(at);
    StepFrames(1);
}

int LantoroSceneTest::TracedCount()
{
    const Ref<GameObject> object = GameObject::Find("DrawFigure");
    const DrawFigure* draw = object ? object->GetComponent<DrawFigure>() : nullptr;
    return draw ? draw->DrawedCellsCount() : -1;
}

} // namespace bv::test
