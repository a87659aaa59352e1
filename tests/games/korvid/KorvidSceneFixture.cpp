/*
 * Starts the Korvid scene for its tests and plays it through injected touches. Every move or
 * release injected here is followed by one stepped frame, so the game handles them one at a time.
 * DragTo builds on PickUpAndMoveTo, which leaves the finger down.
 */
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
    // A position for which the grid returns no cell counts as not full.
    const GridCell* cell = Grid::instance->GetCell(x, y);
    return cell && cell->gameObject().CompareTag("Full");
}

void KorvidSceneTest::PickUpAndMoveTo(Figure& figure, Vec2Int anchor)
{
    const Vec2 target = PickUpAndTravelTo(figure, anchor, kTravelFrames);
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
        // The fractions run 0.2, 0.4 up to 1.0, so the finger reaches toScreen before it is
        // released.
        Input::InjectMove(Lerp(fromScreen, toScreen, static_cast<float>(i) / kTravelFrames));
        StepFrames(1);
    }
    Input::InjectRelease(toScreen);
    StepFrames(1);
}

} // namespace bv::test
