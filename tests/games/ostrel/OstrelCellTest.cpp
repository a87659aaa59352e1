#include "OstrelSceneFixture.h"

#include "core/Grid.h"
#include "core/GridCell.h"
#include "engine/GameObject.h"
#include "engine/Physics2D.h"

namespace bv::test
{
namespace
{

class OstrelCellTest : public OstrelSceneTest
{
};

// A hexagonal cell's collider is its polygon; like a square cell's box it is off while the
// cell slides down a column, so the cell cannot be touched until it has arrived.
TEST_F(OstrelCellTest, PolygonColliderIsOffWhileTheCellSlidesAndOnWhenItArrives)
{
    WaitUntilReady();
    GridCell* cell = Grid::instance->GetCell(3, 1);
    ASSERT_TRUE(cell);
    Collider2D* collider = cell->Collider();
    ASSERT_TRUE(collider);
    EXPECT_EQ(collider, cell->gameObject().GetComponent<PolygonCollider2D>());
    EXPECT_TRUE(collider->Enabled());

    // The cell comes down from one row up, as the column above a cleared line does.
    const Vec3 place = cell->transform().Position();
    cell->transform().SetPosition({place.x, place.y + 1.0f, place.z});
    cell->MoveTo(place.x, place.y);
    EXPECT_FALSE(collider->Enabled());
    StepFrames(2);
    ASSERT_TRUE(cell->IsMovingToTarget());
    EXPECT_FALSE(collider->Enabled());
    EXPECT_FALSE(collider->OverlapPoint(cell->transform().Position().XY()));

    for (int i = 0; i < 240 && cell->IsMovingToTarget(); ++i)
        StepFrames(1);
    ASSERT_FALSE(cell->IsMovingToTarget());
    EXPECT_TRUE(collider->Enabled());
    EXPECT_TRUE(collider->OverlapPoint(place.XY()));
}

// A cell thrown off half-way down its slide must still meet the death area below.
TEST_F(OstrelCellTest, CellThrownWhileSlidingHasItsPolygonColliderBack)
{
    WaitUntilReady();
    GridCell* cell = Grid::instance->GetCell(4, 2);
    ASSERT_TRUE(cell);
    const Vec3 place = cell->transform().Position();
    cell->transform().SetPosition({place.x, place.y + 1.0f, place.z});
    cell->MoveTo(place.x, place.y);
    StepFrames(1);
    ASSERT_FALSE(cell->Collider()->Enabled());
    cell->FallDown();
    EXPECT_TRUE(cell->Collider()->Enabled());
}

} // namespace
} // namespace bv::test
