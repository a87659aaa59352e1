/*
 * Traces figures cell by cell with injected input on the Korvid scene and checks when a tracing
 * becomes a placed figure, starts over or is cancelled. SetUp turns dragging off, adds the tracing
 * component and deals a known line; SetShapes then decides which forms the current figure accepts.
 * Trace and Lift feed the input frame by frame, and the outcome is read from the tags of the
 * board's cells and from DrawedCellsCount. The shapes belong to the current figure, so a test sets
 * them once that figure is in its slot and before it traces.
 */
#include "games/korvid/KorvidSceneFixture.h"

#include "core/DragFigure.h"
#include "core/DrawFigure.h"
#include "core/GameController.h"
#include "core/Grid.h"
#include "core/GridCell.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Physics2D.h"
#include "games/common/ShapePoints.h"

#include <set>
#include <vector>

namespace bv::test
{
namespace
{

// An L standing upright: a bar of three with a foot to the right at the bottom.
const std::vector<Vec2Int> kUprightL{{0, 0}, {0, 1}, {0, 2}, {1, 0}};

/// Every rotation and reflection, each as its own shape.
std::vector<Shape> AllOrientations(const std::vector<Vec2Int>& base)
{
    std::vector<Shape> shapes;
    // The loop variable is a copy, so turning it leaves the base alone. Each form is stored before
    // the turn: Shape_1 is the base itself, Shape_5 its mirror image, and there are eight in all.
    for (std::vector<Vec2Int> points : {base, Mirrored(base)})
        for (int turn = 0; turn < 4; ++turn)
        {
            shapes.push_back({"Shape_" + std::to_string(shapes.size() + 1), points});
            points = Rotated(points);
        }
    return shapes;
}

/// The tracing input on the square Korvid board, in place of the dragging input.
class DrawFigureTest : public KorvidSceneTest
{
protected:
    void SetUp() override
    {
        KorvidSceneTest::SetUp();
        Ref<GameObject> inputs = GameObject::Find("Inputs");
        ASSERT_TRUE(inputs);
        inputs->GetComponentInChildren<DragFigure>()->SetEnabled(false);
        Ref<GameObject> object = GameObject::Create("DrawFigure", &inputs->transform());
        auto& draw = object->AddComponent<DrawFigure>();
        // The field is a bit mask, so the layer number is shifted: layer 3 would give 8. Taking it
        // from a real cell keeps it in step with the scene.
        draw.m_layer = 1 << Grid::instance->GetCell(0, 0)->gameObject().Layer();
        m_draw = draw.RefAs<DrawFigure>();
        DealLine("Figure_O_0", "Figure_L_0");
    }

    static void SetShapes(std::vector<Shape> shapes)
    {
        GameController::CurrentFigure->Shapes = std::move(shapes);
    }

    /// Presses on the first cell and passes over the others, one frame each; the finger
    /// stays down.
    static void Trace(const std::vector<Vec2Int>& cells)
    {
        // The list must not be empty, as front is read here. The loop below moves onto this first
        // cell once more, so a single cell takes two frames.
        Input::InjectPress(ScreenOfCell(cells.front().x, cells.front().y));
        StepFrames(1);
        for (const Vec2Int c : cells)
        {
            Input::InjectMove(ScreenOfCell(c.x, c.y));
            StepFrames(1);
        }
    }
    static void Lift()
    {
        Input::InjectRelease(Input::PressPosition());
        StepFrames(1);
    }

    [[nodiscard]] static std::set<std::pair<int, int>> TaggedCells(const char* tag)
    {
        // Asks the grid for its cells, so an object that merely lies over the board is not
        // counted.
        std::set<std::pair<int, int>> out;
        const Grid& grid = *Grid::instance;
        for (int x = 0; x < grid.Columns(); ++x)
            for (int y = 0; y < grid.Rows(); ++y)
                if (grid.GetCell(x, y)->gameObject().CompareTag(tag))
                    out.insert({x, y});
        return out;
    }

    /// A filled cell caught in flight right over board cell `c`, as a clear leaves one: it
    /// still names the coordinates it was thrown from, where a new cell now stands.
    static void HoldThrownCellOver(Vec2Int c)
    {
        Grid& grid = *Grid::instance;
        // Taken before the copy exists and put back with SetCell once the copy has its
        // coordinates, so that a lookup at these coordinates gives the board cell and not the
        // copy.
        const Ref<GridCell> boardCell = grid.GetCellRef(c.x, c.y);
        Ref<GameObject> object =
            Instantiate(*grid.m_cellTemplate, Vec3{Cell(c.x, c.y), 0.0f}, &grid.transform());
        GridCell* thrown = object->GetComponent<GridCell>();
        thrown->SetGridCoordinates(c.x, c.y);
        grid.SetCell(c.x, c.y, boardCell);
        thrown->SetState(GridCellState::Full);
        thrown->FallDown();
        Rigidbody2D* body = thrown->Body();
        // Zeroed after FallDown, so that no motion from the fall carries the cell away before the
        // finger gets there.
        body->SetGravityScale(0.0f);
        body->SetVelocity({0.0f, 0.0f});
    }

    Ref<DrawFigure> m_draw;
};

TEST_F(DrawFigureTest, UprightOnlyLTracedTurnedRestartsAtTheFourthCell)
{
    SetShapes({{"Shape_1", kUprightL}});
    // A bar of three fits the upright L; the foot at the top left does not.
    Trace({{3, 6}, {3, 5}, {3, 4}});
    EXPECT_EQ(m_draw->DrawedCellsCount(), 3);
    // The four cells now form the L turned half way round, which the one listed shape does not
    // cover. The first three are let go and this one opens a new tracing, hence a count of 1.
    Trace({{2, 6}});
    EXPECT_EQ(m_draw->DrawedCellsCount(), 1);
    EXPECT_EQ(TaggedCells("Drawed"), (std::set<std::pair<int, int>>{{2, 6}}));
    EXPECT_TRUE(TaggedCells("Full").empty());
    Lift();
}

TEST_F(DrawFigureTest, AnyListedOrientationIsAcceptedAndPlacedOnTheLastCell)
{
    const struct
    {
        const char* name;
        std::vector<Vec2Int> cells;
    } cases[] = {
        {"upright", {{1, 1}, {1, 2}, {1, 3}, {2, 1}}},
        {"turned half way, foot first", {{2, 6}, {3, 6}, {3, 5}, {3, 4}}},
        {"turned a quarter", {{4, 8}, {5, 8}, {6, 8}, {4, 7}}},
        {"mirrored", {{6, 2}, {6, 3}, {6, 4}, {5, 2}}},
        {"mirrored and turned, traced from the middle", {{1, 6}, {0, 6}, {2, 6}, {2, 7}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        WaitUntilReady();
        SetBoard("........\n........\n........\n........\n........\n"
                 "........\n........\n........\n........\n........\n");
        SetShapes(AllOrientations(kUprightL));
        // One cell short, to show that three matching cells place nothing yet. The cells need not
        // be a path of neighbours: the upright case jumps from 1,3 to 2,1.
        const std::vector<Vec2Int> firstThree(c.cells.begin(), c.cells.end() - 1);
        Trace(firstThree);
        EXPECT_EQ(m_draw->DrawedCellsCount(), 3);
        EXPECT_TRUE(TaggedCells("Full").empty());
        Trace({c.cells.back()});
        std::set<std::pair<int, int>> expected;
        for (const Vec2Int p : c.cells)
            expected.insert({p.x, p.y});
        // Read before Lift: the fourth cell places the figure while the finger is still down.
        EXPECT_EQ(TaggedCells("Full"), expected);
        EXPECT_EQ(m_draw->DrawedCellsCount(), 0);
        Lift();
    }
}

TEST_F(DrawFigureTest, ThrownCellsOverTheBoardLetTheFingerTraceTheCellsBeneath)
{
    SetShapes({{"Shape_1", kUprightL}});
    const std::vector<Vec2Int> cells{{3, 4}, {3, 5}, {3, 6}, {4, 4}};
    for (const Vec2Int c : cells)
        HoldThrownCellOver(c);
    // The thrown copies are Full too, but TaggedCells looks only at the grid's own cells, so a
    // match means that the cells beneath were filled.
    Trace(cells);
    EXPECT_EQ(TaggedCells("Full"), (std::set<std::pair<int, int>>{{3, 4}, {3, 5}, {3, 6}, {4, 4}}));
    Lift();
}

TEST_F(DrawFigureTest, PressStartingOnAFilledCellCancelsTheTracing)
{
    SetBoard("........\n........\n........\n........\n........\n"
             "........\n........\n........\n........\n#.......\n");
    SetShapes({{"Shape_1", kUprightL}});
    Trace({{4, 4}, {4, 5}});
    Lift();
    // Lifting the finger keeps an unfinished tracing. Only the next press, on the filled cell at
    // 0,0 in the bottom row, drops it.
    EXPECT_EQ(m_draw->DrawedCellsCount(), 2);
    Trace({{0, 0}});
    EXPECT_EQ(m_draw->DrawedCellsCount(), 0);
    EXPECT_TRUE(TaggedCells("Drawed").empty());
    Lift();
}

} // namespace
} // namespace bv::test
