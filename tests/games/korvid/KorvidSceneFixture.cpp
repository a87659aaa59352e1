#include "KorvidSceneFixture.h"

#include "core/Grid.h"
#include "core/GridCell.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "scenes/KorvidScene.h"

namespace bv::test
{

namespace
{
constexpr int kPickUpFrames = 14; // past the 0.2 s pick-up delay at 60 frames a second
constexpr int kTravelFrames = 5;
} // namespace

void KorvidSceneTest::SetUp()
{
    GameTest::SetUp();
    RegisterKorvidScene();
    StartScene("Korvid", IsReady);
    ASSERT_TRUE(IsReady());
}

bool KorvidSceneTest::IsReady()
{
    return IsGameReady() && IsBoardStill();
}

bool KorvidSceneTest::IsFull(int x, int y)
{
    const GridCell* cell = Grid::instance->GetCell(x, y);
    return cell && cell->gameObject().CompareTag("Full");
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
