#include "KorvidSceneFixture.h"

#include "core/FigureSpawner.h"
#include "core/GameController.h"
#include "core/GameHeader.h"
#include "core/Grid.h"
#include "core/GridCell.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "scenes/KorvidScene.h"

#include <sstream>

namespace bv::test
{

namespace
{
constexpr int kPickUpFrames = 14; // past the 0.2 s pick-up delay at 60 frames a second
constexpr int kTravelFrames = 5;
} // namespace

void KorvidSceneTest::SetUp()
{
    EngineTest::SetUp();
    RegisterKorvidScene();
    SceneManager::LoadScene("Korvid");
    StepFrames(1);
    WaitUntilReady();
    ASSERT_TRUE(IsReady());
}

bool KorvidSceneTest::IsReady()
{
    const GameController* controller = GameController::instance.Get();
    const Grid* grid = Grid::instance.Get();
    return controller && grid && grid->IsInstantiatedGrid && !controller->IsPause &&
           !grid->IsMoving && GameController::CurrentFigure.IsValid();
}

void KorvidSceneTest::WaitUntilReady(int maxFrames)
{
    for (int i = 0; i < maxFrames && !IsReady(); ++i)
        StepFrames(1);
}

void KorvidSceneTest::WaitAtRest(const Ref<Figure>& figure, int maxFrames)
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

void KorvidSceneTest::DealLine(const std::string& next, const std::string& current,
                               const std::string& hold)
{
    FigureSpawner::instance->SetFigureLine(next, current, hold);
    StepFrames(1); // the new figures start
    WaitAtRest(GameController::CurrentFigure);
    WaitAtRest(GameController::HoldFigure);
    WaitAtRest(GameController::NextFigure);
}

void KorvidSceneTest::EnableHoldZone()
{
    GameController::instance->HoldZoneAvailable = true;
    GameHeader::instance->Init();
}

void KorvidSceneTest::SetBoard(const std::string& ascii)
{
    std::vector<std::string> lines;
    std::istringstream in(ascii);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    const Grid& grid = *Grid::instance;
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

bool KorvidSceneTest::IsFull(int x, int y)
{
    const GridCell* cell = Grid::instance->GetCell(x, y);
    return cell && cell->gameObject().CompareTag("Full");
}

std::string KorvidSceneTest::BoardAscii()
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

Vec2 KorvidSceneTest::ScreenOf(Vec2 world)
{
    return Camera::Main()->WorldToScreenPoint(Vec3(world, 0.0f));
}

void KorvidSceneTest::PickUpAndMoveTo(Figure& figure, Vec2Int anchor)
{
    const Ref<Figure> ref = figure.RefAs<Figure>();
    const Vec2 start = ScreenOf(figure.CenterOfFigure());
    // The figure floats one unit above the finger, its full-size centre over the finger.
    const Vec2 toCenter = figure.GetVectorToCenter(1.0f);
    const Vec2 target = ScreenOf(Vec2{static_cast<float>(anchor.x), static_cast<float>(anchor.y)} +
                                 toCenter - Vec2{0.0f, 1.0f});
    Input::InjectPress(start);
    StepFrames(1);
    for (int i = 0; i < kPickUpFrames; ++i)
    {
        Input::InjectMove(start);
        StepFrames(1);
    }
    for (int i = 1; i <= kTravelFrames; ++i)
    {
        Input::InjectMove(Lerp(start, target, static_cast<float>(i) / kTravelFrames));
        StepFrames(1);
    }
    Input::InjectMove(target);
    StepFrames(1);
}

void KorvidSceneTest::DragTo(Figure& figure, Vec2Int anchor)
{
    PickUpAndMoveTo(figure, anchor);
    Input::InjectRelease(Input::PressPosition());
    StepFrames(1);
}

void KorvidSceneTest::Tap(Figure& figure)
{
    const Vec2 at = ScreenOf(figure.CenterOfFigure());
    Input::InjectPress(at);
    StepFrames(1);
    Input::InjectRelease(at);
    StepFrames(1);
}

void KorvidSceneTest::Swipe(Vec2 fromScreen, Vec2 toScreen)
{
    Input::InjectPress(fromScreen);
    StepFrames(1);
    for (int i = 1; i <= kTravelFrames; ++i)
    {
        Input::InjectMove(Lerp(fromScreen, toScreen, static_cast<float>(i) / kTravelFrames));
        StepFrames(1);
    }
    Input::InjectRelease(toScreen);
    StepFrames(1);
}

} // namespace bv::test
