#include "PentominoSceneFixture.h"

#include "core/FigureSpawner.h"
#include "core/GameController.h"
#include "core/GameHeader.h"
#include "core/Grid.h"
#include "core/GridCell.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "scenes/MurrelScene.h"
#include "scenes/ZibbaScene.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <sstream>

namespace bv::test
{

void PentominoSceneTest::SetUp()
{
    EngineTest::SetUp();
    RegisterZibbaScene();
    RegisterMurrelScene();
    SceneManager::LoadScene(std::string(ToString(SceneGame())));
    StepFrames(1);
    WaitUntilReady();
    ASSERT_TRUE(IsReady());
}

bool PentominoSceneTest::IsReady()
{
    const GameController* controller = GameController::instance.Get();
    const Grid* grid = Grid::instance.Get();
    return controller && grid && grid->IsInstantiatedGrid && !controller->IsPause &&
           !grid->IsMoving && GameController::CurrentFigure.IsValid();
}

void PentominoSceneTest::WaitUntilReady(int maxFrames)
{
    for (int i = 0; i < maxFrames && !IsReady(); ++i)
        StepFrames(1);
}

void PentominoSceneTest::WaitAtRest(const Ref<Figure>& figure, int maxFrames)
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

std::string PentominoSceneTest::TemplateName(ZibbaShape shape) const
{
    const std::string_view member = ZibbaFigureHolder::Name(shape);
    const std::string letter(member.substr(member.find('_') + 1));
    return (SceneGame() == GameName::Murrel ? "FigureMurrel_" : "Figure_") + letter;
}

void PentominoSceneTest::DealLine(ZibbaShape next, ZibbaShape current)
{
    FigureSpawner::instance->SetFigureLine(TemplateName(next), TemplateName(current), "");
    StepFrames(1); // the new figures start
    WaitAtRest(GameController::CurrentFigure);
    WaitAtRest(GameController::NextFigure);
}

void PentominoSceneTest::EnableHoldZone()
{
    GameController::instance->HoldZoneAvailable = true;
    GameHeader::instance->Init();
}

void PentominoSceneTest::SetBoard(const std::string& ascii)
{
    std::vector<std::string> lines;
    std::istringstream in(ascii);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    const Grid& grid = *Grid::instance;
    ASSERT_LE(static_cast<int>(lines.size()), grid.Rows());
    std::reverse(lines.begin(), lines.end()); // lines[y] is row y
    for (int y = 0; y < grid.Rows(); ++y)
        for (int x = 0; x < grid.Columns(); ++x)
        {
            const bool drawn = y < static_cast<int>(lines.size()) &&
                               x < static_cast<int>(lines[static_cast<size_t>(y)].size());
            const char c = drawn ? lines[static_cast<size_t>(y)][static_cast<size_t>(x)] : '.';
            grid.GetCell(x, y)->SetState(c == 'G'   ? GridCellState::Gold
                                         : c == '#' ? GridCellState::Full
                                                    : GridCellState::Empty);
        }
}

std::string PentominoSceneTest::BoardAscii()
{
    const Grid& grid = *Grid::instance;
    std::string out;
    for (int y = grid.Rows() - 1; y >= 0; --y)
    {
        for (int x = 0; x < grid.Columns(); ++x)
        {
            const GridCell* cell = grid.GetCell(x, y);
            out += !cell                                      ? '?'
                   : cell->State == GridCellState::Gold       ? 'G'
                   : cell->gameObject().CompareTag("Full")    ? '#'
                   : cell->gameObject().CompareTag("Drawed") ? '*'
                                                              : '.';
        }
        out += '\n';
    }
    return out;
}

std::vector<Vec2Int> PentominoSceneTest::CellsTagged(const char* tag)
{
    std::vector<Vec2Int> out;
    const Grid& grid = *Grid::instance;
    for (int x = 0; x < grid.Columns(); ++x)
        for (int y = 0; y < grid.Rows(); ++y)
            if (const GridCell* cell = grid.GetCell(x, y);
                cell && cell->gameObject().CompareTag(tag))
                out.push_back({x, y});
    return out;
}

Vec2 PentominoSceneTest::ScreenOf(Vec2 world)
{
    return Camera::Main()->WorldToScreenPoint(Vec3(world, 0.0f));
}

void PentominoSceneTest::Trace(const std::vector<Vec2Int>& cells)
{
    auto screen = [](Vec2Int c)
    { return ScreenOf({static_cast<float>(c.x), static_cast<float>(c.y)}); };
    Input::InjectPress(screen(cells.front()));
    StepFrames(1);
    for (const Vec2Int c : cells)
    {
        Input::InjectMove(screen(c));
        StepFrames(1);
    }
}

void PentominoSceneTest::TraceByFinger(const std::vector<Vec2Int>& cells)
{
    std::vector<Vec2Int> path;
    std::vector<char> visited(cells.size(), 0);
    std::function<void(size_t)> visit = [&](size_t i)
    {
        visited[i] = 1;
        path.push_back(cells[i]);
        for (size_t j = 0; j < cells.size(); ++j)
        {
            const Vec2Int d = cells[j] - cells[i];
            if (!visited[j] && std::abs(d.x) + std::abs(d.y) == 1)
            {
                visit(j);
                path.push_back(cells[i]);
            }
        }
    };
    visit(0);
    Trace(path);
    Lift();
}

void PentominoSceneTest::Lift()
{
    Input::InjectRelease(Input::PressPosition());
    StepFrames(1);
}

void PentominoSceneTest::Tap(const Figure& figure)
{
    const Vec2 at = ScreenOf(figure.CenterOfFigure());
    Input::InjectPress(at);
    StepFrames(1);
    Input::InjectRelease(at);
    StepFrames(1);
}

std::string GameParamName(const testing::TestParamInfo<GameName>& info)
{
    return std::string(ToString(info.param));
}

} // namespace bv::test
