/*
 * Drives a loaded game scene frame by frame: it waits for the board and the figures, writes and
 * reads the cells as text, and turns board coordinates into touches. The helpers keep no state of
 * their own but work on the scene's singletons, so a scene has to be loaded first. Waits are
 * bounded by a frame count and return silently when it runs out, so a test has to check the state
 * it waited for. Text has the top row first while the grid counts rows from the bottom, so both
 * directions flip the order.
 */
#include "games/common/GameSceneFixture.h"

#include "core/FigureSpawner.h"
#include "core/GameController.h"
#include "core/GameHeader.h"
#include "core/Grid.h"
#include "core/GridCell.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"

#include <sstream>

namespace bv::test
{

void GameSceneTest::StartScene(const std::string& name, ReadyFn ready)
{
    SceneManager::LoadScene(name);
    // StepUntil asks before it steps, so without this frame a `ready` that already holds would
    // return with no frame run.
    StepFrames(1);
    StepUntil(ready, 900);
}

void GameSceneTest::StepUntil(ReadyFn ready, int maxFrames)
{
    for (int i = 0; i < maxFrames && !ready(); ++i)
        StepFrames(1);
}

bool GameSceneTest::IsGameReady()
{
    const GameController* controller = GameController::instance.Get();
    const Grid* grid = Grid::instance.Get();
    return controller && grid && grid->IsInstantiatedGrid && !controller->IsPause &&
           GameController::CurrentFigure.IsValid();
}

bool GameSceneTest::IsBoardStill()
{
    const Grid* grid = Grid::instance.Get();
    return grid && !grid->IsMoving;
}

// A missing cell counts as not at rest, so a board that is still being filled gives false.
bool GameSceneTest::CellsAtRest()
{
    const Grid& grid = *Grid::instance;
    for (int x = 0; x < grid.Columns(); ++x)
        for (int y = 0; y < grid.Rows(); ++y)
            if (const GridCell* cell = grid.GetCell(x, y); !cell || cell->IsMovingToTarget())
                return false;
    return true;
}

void GameSceneTest::WaitAtRest(const Ref<Figure>& figure, int maxFrames)
{
    for (int i = 0; i < maxFrames; ++i)
    {
        const Figure* f = figure.Get();
        // An empty slot has nothing to wait for, which lets DealLine pass the hold slot even when
        // no hold figure was dealt.
        if (!f)
            return;
        const Vec3 p = f->transform().Position();
        // The comparison is exact, so a figure that is merely close to its resting place is still
        // waited for; z plays no part.
        if (p.x == f->InactivePosition.x && p.y == f->InactivePosition.y)
            return;
        StepFrames(1);
    }
}

void GameSceneTest::DealLine(const std::string& next, const std::string& current,
                             const std::string& hold)
{
    FigureSpawner::instance->SetFigureLine(next, current, hold);
    StepFrames(1); // the new figures start
    WaitAtRest(GameController::CurrentFigure);
    WaitAtRest(GameController::HoldFigure);
    WaitAtRest(GameController::NextFigure);
}

void GameSceneTest::EnableHoldZone()
{
    // The flag is set first so that the header's Init runs with the zone already open.
    GameController::instance->HoldZoneAvailable = true;
    GameHeader::instance->Init();
}

std::vector<std::string> GameSceneTest::LinesOf(const std::string& ascii)
{
    std::vector<std::string> lines;
    std::istringstream in(ascii);
    // Blank lines are dropped, so a drawing may begin or end with a line break and still have one
    // entry for each row.
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

void GameSceneTest::SetBoardWith(const std::string& ascii, SetCellFn setCell)
{
    const std::vector<std::string> lines = LinesOf(ascii);
    const Grid& grid = *Grid::instance;
    // Has to be fatal, as the row count is what keeps the index into `lines` in range.
    ASSERT_EQ(static_cast<int>(lines.size()), grid.Rows());
    for (int row = 0; row < grid.Rows(); ++row)
    {
        // Row 0 is the bottom one and so the last line: on a board of 6 rows, row 0 reads lines[5]
        // and row 5 reads lines[0].
        const std::string& line = lines[static_cast<size_t>(grid.Rows() - 1 - row)];
        ASSERT_EQ(static_cast<int>(line.size()), grid.Columns());
        for (int x = 0; x < grid.Columns(); ++x)
        {
            GridCell* cell = grid.GetCell(x, row);
            ASSERT_NE(cell, nullptr);
            setCell(*cell, line[static_cast<size_t>(x)]);
        }
    }
}

std::string GameSceneTest::RowsAscii(int rows, LetterFn letterOf)
{
    const Grid& grid = *Grid::instance;
    std::string out;
    // Counts down so that the highest row asked for is written first: 4 rows come out as y = 3, 2,
    // 1, 0.
    for (int y = rows - 1; y >= 0; --y)
    {
        for (int x = 0; x < grid.Columns(); ++x)
        {
            const GridCell* cell = grid.GetCell(x, y);
            out += cell ? letterOf(*cell) : '?';
        }
        out += '\n';
    }
    return out;
}

void GameSceneTest::SetBoard(const std::string& ascii)
{
    // The lambda captures nothing, as it has to convert to the plain function pointer SetCellFn.
    // Any letter other than '#' empties the cell.
    SetBoardWith(ascii, [](GridCell& cell, char letter)
                 { cell.SetState(letter == '#' ? GridCellState::Full : GridCellState::Empty); });
}

std::string GameSceneTest::BoardAscii()
{
    return RowsAscii(Grid::instance->Rows(), FullOrEmpty);
}

char GameSceneTest::FullOrEmpty(const GridCell& cell)
{
    // Reads the object's tag and not the cell's state, so drawing back what SetBoard wrote relies
    // on the two agreeing.
    return cell.gameObject().CompareTag("Full") ? '#' : '.';
}

std::vector<Vec2Int> GameSceneTest::CellsTagged(const char* tag)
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

Vec2 GameSceneTest::ScreenOf(Vec2 world)
{
    return Camera::Main()->WorldToScreenPoint(Vec3(world, 0.0f));
}

Vec2 GameSceneTest::ScreenOfCell(Vec2Int cell)
{
    return ScreenOf({static_cast<float>(cell.x), static_cast<float>(cell.y)});
}

Vec2 GameSceneTest::PickUpAndTravelTo(Figure& figure, Vec2Int anchor, int travelFrames)
{
    // The delay is 12 frames, so 14 frames of holding leave a margin of two, besides the frame of
    // the press.
    constexpr int kPickUpFrames = 14; // past the 0.2 s pick-up delay at 60 frames a second
    const Vec2 start = ScreenOf(figure.CenterOfFigure());
    // The figure floats one unit above the finger, its full-size centre over the finger.
    const Vec2 toCenter = figure.GetVectorToCenter(1.0f);
    // With anchor (3, 2) and a centre offset of (0.5, 0.5), the finger goes to (3.5, 1.5) in the
    // world.
    const Vec2 target = ScreenOf(Vec2{static_cast<float>(anchor.x), static_cast<float>(anchor.y)} +
                                 toCenter - Vec2{0.0f, 1.0f});
    Input::InjectPress(start);
    StepFrames(1);
    for (int i = 0; i < kPickUpFrames; ++i)
    {
        Input::InjectMove(start);
        StepFrames(1);
    }
    // Counts from 1 to `travelFrames`, so the last step has the factor 1 and ends on the target
    // itself; at least one frame is needed to get there.
    for (int i = 1; i <= travelFrames; ++i)
    {
        Input::InjectMove(Lerp(start, target, static_cast<float>(i) / travelFrames));
        StepFrames(1);
    }
    return target;
}

void GameSceneTest::Trace(const std::vector<Vec2Int>& cells)
{
    TraceWith(cells, ScreenOfCell);
}

void GameSceneTest::TraceWith(const std::vector<Vec2Int>& cells, Vec2 (*screenOf)(Vec2Int))
{
    // The list must not be empty. The loop moves to the first cell once more, so n cells take n +
    // 1 frames.
    Input::InjectPress(screenOf(cells.front()));
    StepFrames(1);
    for (const Vec2Int c : cells)
    {
        Input::InjectMove(screenOf(c));
        StepFrames(1);
    }
}

void GameSceneTest::Lift()
{
    // Releases at the current press position, so the gesture gains no extra movement at its end.
    Input::InjectRelease(Input::PressPosition());
    StepFrames(1);
}

void GameSceneTest::Tap(const Figure& figure)
{
    const Vec2 at = ScreenOf(figure.CenterOfFigure());
    Input::InjectPress(at);
    StepFrames(1);
    Input::InjectRelease(at);
    StepFrames(1);
}

} // namespace bv::test
