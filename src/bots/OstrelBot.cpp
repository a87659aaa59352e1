/*
 * Plays Ostrel on a board of hexagonal cells by trying the current figure at each anchor and
 * tracing the placement of highest value. BestPlacement gathers the cells, and Evaluate sets them
 * on a copy of the board, clears lines as ClearLines models them and scores what is left. MakeMove
 * reads the board anew on each call and ends in a tracing, a tap that brings in the other figure,
 * or a plain step. The driver keeps no state between moves.
 */
#include "bots/OstrelBot.h"

#include "bots/BotBoard.h"
#include "core/Figure.h"
#include "core/GameController.h"
#include "core/GridCell.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "games/ostrel/FigureOstrel.h"
#include "games/ostrel/GridOstrel.h"
#include "scenes/OstrelScene.h"

#include <array>
#include <optional>
#include <vector>

namespace bv
{

namespace
{

constexpr int64_t kFramesPerGameLimit = 400000;
// Reaches AutoplayDriver as startFramesLimit.
constexpr int kSettleFramesLimit = 600;
constexpr int kFailuresInRowLimit = 5;

bool IsOdd(int x)
{
    // Compared with 0 and not with 1, because the remainder of a negative odd number is -1.
    return x % 2 != 0;
}

using Board = BotBoard;

/// Row of a line's cell in column x (offset 1: the upper line).
int LineRow(int x, int y, int offset)
{
    // For y = 2, offset 0 gives rows 2, 2, 2, 2 across the columns, and offset 1 gives 2, 3, 2, 3.
    return IsOdd(x) ? y + offset : y;
}

bool IsLineFull(const Board& board, int y, int offset)
{
    for (int x = 0; x < board.columns; ++x)
    {
        const int row = LineRow(x, y, offset);
        // On the top row the upper line's odd columns fall outside the board, so that line counts
        // as not full instead of being read out of range.
        if (!board.IsInside(x, row) || !board.IsFull(x, row))
            return false;
    }
    return true;
}

/// Clears the lines the game would clear and drops the columns; returns how many.
int ClearLines(Board& board)
{
    int cleared = 0;
    // Marks cells taken by a line, to tell them from cells that were empty before; only the marked
    // ones are squeezed out of their column.
    std::vector<char> gone(board.full.size(), 0);
    for (int y = 0; y < board.rows; ++y)
    {
        int offset = 0;
        if (!IsLineFull(board, y, 0) && !IsLineFull(board, y, 1))
            continue;
        // At most one line is cleared per y, and offset 0 wins when both are full.
        if (!IsLineFull(board, y, 0))
            offset = 1;
        for (int x = 0; x < board.columns; ++x)
        {
            const int row = LineRow(x, y, offset);
            // Emptied at once, so that a later line sharing the cell is not counted too: an upper
            // line cleared at y = 0 takes the odd cells of row 1, and row 1 is then no longer
            // full.
            board.Set(x, row, false);
            gone[static_cast<size_t>(x * board.rows + row)] = 1;
        }
        ++cleared;
    }
    if (cleared == 0)
        return 0;
    // Columns drop only after all lines are found, since moving cells earlier would change the
    // rows still to be checked.
    for (int x = 0; x < board.columns; ++x)
    {
        int to = 0;
        for (int y = 0; y < board.rows; ++y)
        {
            if (gone[static_cast<size_t>(x * board.rows + y)])
                continue;
            // Older holes are copied along with the full cells. A column with row 0 gone, row 1
            // empty and row 2 full ends with row 0 empty and row 1 full. As to never passes y, no
            // unread row is overwritten.
            board.Set(x, to++, board.IsFull(x, y));
        }
        for (; to < board.rows; ++to)
            board.Set(x, to, false);
    }
    return cleared;
}

/// The six neighbours of a hexagonal cell in board coordinates.
std::array<Vec2Int, 6> Neighbours(int x, int y)
{
    // Odd columns sit half a cell lower: their side neighbours are on the row and the row
    // below; an even column's are on the row and the row above.
    const int low = IsOdd(x) ? y - 1 : y;
    // For (1, 3) the side cells are on rows 2 and 3, for (2, 3) on rows 3 and 4. Some results may
    // lie off the board, so the caller must check them.
    return {
        {{x, y + 1}, {x, y - 1}, {x - 1, low}, {x - 1, low + 1}, {x + 1, low}, {x + 1, low + 1}}};
}

/// How good the board is after the move: cleared lines first, then no empty cells walled
/// in, a low stack and few ragged edges.
double Evaluate(Board board, const std::vector<Vec2Int>& cells)
{
    for (const Vec2Int c : cells)
        board.Set(c.x, c.y, true);
    const int cleared = ClearLines(board);
    int walledIn = 0;
    int edges = 0;
    int height = 0;
    for (int x = 0; x < board.columns; ++x)
        for (int y = 0; y < board.rows; ++y)
        {
            if (board.IsFull(x, y))
            {
                // A full cell costs its row number, so row 0 is free and lower placements win.
                height += y;
                continue;
            }
            int closed = 0;
            // The board's rim counts as closed, just like a full cell.
            for (const Vec2Int n : Neighbours(x, y))
                if (!board.IsInside(n.x, n.y) || board.IsFull(n.x, n.y))
                    ++closed;
            edges += closed;
            // One open side out of six is still walled in. Such a cell costs 40 + 5 * 2 = 50, so a
            // cleared line, at 400, makes up for seven of them.
            if (closed >= 5)
                ++walledIn;
        }
    return cleared * 400.0 - walledIn * 40.0 - edges * 2.0 - height * 1.5;
}

struct Choice
{
    std::vector<Vec2Int> cells;
    double value = 0.0;
};

std::optional<Choice> BestPlacement(const Board& board, const FigureOstrel& figure)
{
    std::optional<Choice> best;
    std::vector<Vec2Int> cells;
    for (int y = 0; y < board.rows; ++y)
        for (int x = 0; x < board.columns; ++x)
        {
            // The shape is asked for per column, because the same offsets reach different
            // neighbours in odd and even columns.
            const Shape* shape = figure.ShapeForColumn(x);
            // An empty shape would pass the size test below and become a placement without cells.
            if (!shape || shape->m_points.empty())
                continue;
            cells.clear();
            for (const Vec2Int p : shape->m_points)
            {
                const Vec2Int c{x + p.x, y + p.y};
                // Breaking off leaves cells shorter than the shape, which is how the test after
                // the loop knows the figure does not fit.
                if (!board.IsInside(c.x, c.y) || board.IsFull(c.x, c.y))
                    break;
                cells.push_back(c);
            }
            if (cells.size() != shape->m_points.size())
                continue;
            const double value = Evaluate(board, cells);
            // On a tie the first one found stays, which is the lowest row and then the leftmost
            // column.
            if (!best || value > best->value)
                best = Choice{cells, value};
        }
    return best;
}

class OstrelDriver final : public AutoplayDriver
{
public:
    explicit OstrelDriver(AutoplayReport& report)
        : AutoplayDriver(report, {.sceneName = "Ostrel",
                                  .registerScene = RegisterOstrelScene,
                                  .framesPerGameLimit = kFramesPerGameLimit,
                                  .startFramesLimit = kSettleFramesLimit,
                                  .failuresInRowLimit = kFailuresInRowLimit})
    {
    }

private:
    // Static, so that it can be handed to TraceCells as a plain function; it therefore finds the
    // grid through Grid::instance.
    static Vec2 ScreenOfBoardCell(Vec2Int cell)
    {
        const auto* grid = dynamic_cast<const GridOstrel*>(Grid::instance.Get());
        const Camera* camera = Camera::Main();
        if (!grid || !camera)
            return {};
        return camera->WorldToScreenPoint(Vec3(grid->WorldPosition(cell.x, cell.y), 0.0f));
    }

    /// Cells sliding into place take no touches until they arrive.
    [[nodiscard]] bool IsBoardStill(const GameController&, const Grid& grid) const override
    {
        return grid.IsInstantiatedGrid && CellsAtRest(grid);
    }

    AutoplayMove MakeMove(GameController& controller, Grid& grid) override
    {
        // The cast gives null for an empty slot as well as for a figure of another type; both wait
        // a step.
        const auto* current = dynamic_cast<FigureOstrel*>(GameController::CurrentFigure.Get());
        if (!current)
        {
            Step();
            return AutoplayMove::Other;
        }
        const std::optional<Choice> best = BestPlacement(BotBoard::Read(grid), *current);
        if (!best)
        {
            // Only the second figure fits: bring it in through the hold zone.
            if (controller.HoldZoneAvailable)
            {
                WaitAtRest(GameController::CurrentFigure);
                TapFigure(GameController::CurrentFigure);
            }
            else
                Step();
            return AutoplayMove::Other;
        }
        // A copy of the reference, so that it still names the traced figure if CurrentFigure
        // changes during the tracing.
        const Ref<Figure> figure = GameController::CurrentFigure;
        // The finger follows the shape's own point order, which BestPlacement preserves.
        const bool placed = TraceCells(best->cells, ScreenOfBoardCell, figure);
        return placed ? AutoplayMove::Placed : AutoplayMove::Failed;
    }
};

} // namespace

AutoplayReport PlayOstrelGames(int games, uint64_t seed)
{
    return PlayGamesWith<OstrelDriver>(games, seed);
}

int RunOstrelAutoplay(int games, uint64_t seed)
{
    return PrintAutoplayReport(PlayOstrelGames(games, seed), games);
}

} // namespace bv
