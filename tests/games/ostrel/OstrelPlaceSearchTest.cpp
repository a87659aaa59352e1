/*
 * Checks where the place search puts the current figure on a board that is full but for a few free
 * cells. FullBoardExcept builds that board, and Found returns the cells the search offers, or an
 * empty list when the figure fits nowhere. A fit in a lower row wins over one further up.
 */
#include "OstrelSceneFixture.h"

#include "core/GameController.h"
#include "core/Grid.h"

#include <algorithm>
#include <string>
#include <vector>

namespace bv::test
{
namespace
{

class OstrelPlaceSearchTest : public OstrelSceneTest
{
protected:
    /// Every cell filled except these.
    static std::string FullBoardExcept(const std::vector<Vec2Int>& free)
    {
        const Grid& grid = *Grid::instance;
        std::string out;
        // The text starts with the top row, so y runs downwards.
        for (int y = grid.Rows() - 1; y >= 0; --y)
        {
            for (int x = 0; x < grid.Columns(); ++x)
            {
                const bool isFree =
                    std::find(free.begin(), free.end(), Vec2Int{x, y}) != free.end();
                out += isFree ? '.' : '#';
            }
            out += '\n';
        }
        return out;
    }
    static std::vector<Vec2Int> Found()
    {
        std::vector<Vec2Int> out;
        for (const Vec2 p : GameController::CurrentFigure->GetAvaliablePlaceOnGrid())
            out.push_back({static_cast<int>(p.x), static_cast<int>(p.y)});
        return out;
    }
};

// Neighbouring columns are staggered, so this figure needs one shape for each parity of its
// anchor's column. Figure_O_vertical at (3, 2) also takes (4, 2) and (4, 3), but at (2, 2) it
// takes (3, 3) and (3, 4), one row higher.
TEST_F(OstrelPlaceSearchTest, FirstFitInRowOrderWithTheShapeForTheAnchorParity)
{
    const struct
    {
        const char* name;
        const char* figure;
        std::vector<Vec2Int> free;
        std::vector<Vec2Int> found; // in the shape's point order
    } cases[] = {
        {"rows first: (3, 0) before (0, 1)",
         "Figure_I_0",
         {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {3, 0}, {3, 1}, {3, 2}, {3, 3}},
         {{3, 0}, {3, 1}, {3, 2}, {3, 3}}},
        {"a single cell: the lowest row's first free cell",
         "Figure_Single",
         {{0, 1}, {5, 0}},
         {{5, 0}}},
        {"anchor in an odd column: the second shape",
         "Figure_O_vertical",
         {{3, 2}, {3, 3}, {4, 2}, {4, 3}},
         {{3, 2}, {3, 3}, {4, 2}, {4, 3}}},
        {"anchor in an even column: the first shape",
         "Figure_O_vertical",
         {{2, 2}, {2, 3}, {3, 3}, {3, 4}},
         {{2, 2}, {2, 3}, {3, 3}, {3, 4}}},
        {"the first shape's cells from an odd column are no place for it",
         "Figure_O_vertical",
         {{3, 2}, {3, 3}, {4, 3}, {4, 4}},
         {}},
        {"the second shape's cells from an even column are no place for it",
         "Figure_O_vertical",
         {{2, 2}, {2, 3}, {3, 2}, {3, 3}},
         {}},
        {"cells that only a fit reaching below the board would use are skipped",
         "Figure_C_120",
         {{1, 0}, {2, 0}, {3, 0}, {5, 1}, {6, 1}, {7, 1}, {7, 0}},
         {{5, 1}, {6, 1}, {7, 1}, {7, 0}}},
        {"a full board", "Figure_Single", {}, {}},
    };
    // In the Figure_C_120 case a fit anchored at (1, 0) would take (2, 0), (3, 0) and (3, -1), so
    // the search has to pass on to (5, 1).
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        DealLine("Figure_Single", c.figure);
        SetBoard(FullBoardExcept(c.free));
        EXPECT_EQ(Found(), c.found);
    }
}

} // namespace
} // namespace bv::test
