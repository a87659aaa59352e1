/*
 * Checks the search for a free place on the board for the current figure. A table of cases deals a
 * figure, draws the board from text, may replace the figure's shapes, and compares the cells
 * found, in order, with the expected ones. A second test pins down that the result is a reference
 * to a list held by the figure and refilled by the next search, so a caller who needs an older
 * result must copy it.
 */
#include "games/korvid/KorvidSceneFixture.h"

#include "core/GameController.h"
#include "games/korvid/KorvidFigureHolder.h"

#include <vector>

namespace bv::test
{
namespace
{

class PlaceSearchTest : public KorvidSceneTest
{
};

// Takes the first shape listed for each type and names it by its place in the list: the size
// before the push plus one gives "Shape_1", then "Shape_2".
std::vector<Shape> ShapesOf(std::initializer_list<KorvidShape> types)
{
    std::vector<Shape> shapes;
    for (const KorvidShape type : types)
    {
        Shape shape = KorvidFigureHolder::GetFigureShapes(type).front();
        shape.m_name = "Shape_" + std::to_string(shapes.size() + 1);
        shapes.push_back(shape);
    }
    return shapes;
}

struct SearchCase
{
    const char* name;
    const char* figure;
    std::vector<KorvidShape> shapes; // empty: the figure's own
    // Rows are written from the top down, while cell y counts from the bottom. A dot at the end of
    // the first of ten lines is therefore cell {7, 9}.
    const char* board;
    // One cell per block, compared in order; empty when the figure fits nowhere.
    std::vector<Vec2> expected;
};

TEST_F(PlaceSearchTest, FindsTheFirstPlaceInScanOrder)
{
    using K = KorvidShape;
    const char* empty = "........\n........\n........\n........\n........\n"
                        "........\n........\n........\n........\n........\n";
    const char* full = "########\n########\n########\n########\n########\n"
                       "########\n########\n########\n########\n########\n";
    const SearchCase cases[] = {
        // Columns from the left, rows from the bottom; L_0 hangs down from its anchor.
        {"L_0 on an empty board", "Figure_L_0", {}, empty, {{0, 2}, {0, 1}, {0, 0}, {1, 0}}},
        {"L_0 in its only gap",
         "Figure_L_0",
         {},
         "########\n########\n########\n########\n####.###\n"
         "####.###\n####..##\n########\n########\n########\n",
         {{4, 5}, {4, 4}, {4, 3}, {5, 3}}},
        {"only the second shape fits",
         "Figure_I_90",
         {K::Figure_I_90, K::Figure_I_0},
         "########\n########\n########\n#####.##\n#####.##\n"
         "#####.##\n#####.##\n########\n########\n########\n",
         {{5, 3}, {5, 4}, {5, 5}, {5, 6}}},
        {"first shape wins where both fit",
         "Figure_I_90",
         {K::Figure_I_0, K::Figure_I_90},
         empty,
         {{0, 0}, {0, 1}, {0, 2}, {0, 3}}},
        {"single block in the last free cell",
         "Figure_SingleBlock",
         {},
         "#######.\n########\n########\n########\n########\n"
         "########\n########\n########\n########\n########\n",
         {{7, 9}}},
        {"four blocks do not fit one hole",
         "Figure_O_0",
         {},
         "#######.\n########\n########\n########\n########\n"
         "########\n########\n########\n########\n########\n",
         {}},
        {"full board", "Figure_SingleBlock", {}, full, {}},
    };
    for (const SearchCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The first name goes to the next slot and the second to the current one, so the figure
        // under test is the current one.
        DealLine("Figure_O_0", c.figure);
        SetBoard(c.board);
        Figure& figure = *GameController::CurrentFigure;
        // Replacement shapes are read by index as a pair, so a case gives either none or two.
        // Their order matters: the search tries the first shape over the board before the second.
        if (!c.shapes.empty())
            figure.Shapes = ShapesOf({c.shapes[0], c.shapes[1]});
        EXPECT_EQ(figure.GetAvaliablePlaceOnGrid(), c.expected);
    }
}

TEST_F(PlaceSearchTest, ResultListIsTheFiguresOwnAndIsReused)
{
    DealLine("Figure_O_0", "Figure_T_180");
    Figure& figure = *GameController::CurrentFigure;
    // Bound as references, since copies would have different addresses whatever the figure
    // returns.
    const std::vector<Vec2>& first = figure.GetAvaliablePlaceOnGrid();
    const std::vector<Vec2>& second = figure.GetAvaliablePlaceOnGrid();
    EXPECT_EQ(&first, &second);
    // Still four cells after two searches: the list is refilled, not appended to, which would give
    // eight.
    EXPECT_EQ(first.size(), 4u);
}

} // namespace
} // namespace bv::test
