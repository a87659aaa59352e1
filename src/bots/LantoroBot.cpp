/*
 * Plays Lantoro by weighing each fit of the current figure, and of the hold figure when the hold
 * zone is available, on a copy of the board. Consider hands the fits to Evaluate and keeps the one
 * of highest value in a Choice that both figures compete for. MakeMove then does one thing per
 * call: it taps to switch figures, traces the chosen cells with the finger, or steps on. The board
 * is read anew for each choice, so no plan outlives a call; the driver's own state is just
 * m_firstMove, which BeginGame must set again before each game.
 */
#include "bots/LantoroBot.h"

#include "bots/BotBoard.h"
#include "bots/FingerPath.h"
#include "core/Figure.h"
#include "core/GameController.h"
#include "core/Grid.h"
#include "core/GridCell.h"
#include "engine/GameObject.h"
#include "games/korvid/KorvidFigureHolder.h"
#include "games/lantoro/GridLantoro.h"
#include "scenes/LantoroScene.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace bv
{

namespace
{

constexpr int64_t kFramesPerGameLimit = 400000;
constexpr int kSceneStartFrames = 600;
constexpr int kFailuresInRowLimit = 5;

using Board = BotBoard;

/// Fills the points, then clears every full row and column of the result together.
int PutAndClear(Board& board, std::span<const Vec2Int> points, Vec2Int anchor)
{
    // The points are set without a check, so the caller must pass a placement that fits.
    for (const Vec2Int p : points)
        board.Set(anchor.x + p.x, anchor.y + p.y, true);
    // Full lines are all found before any is emptied, because a row and a column share a cell. If
    // one cell completes both, the result is 2; clearing the row at once would open a gap in the
    // column and give 1.
    std::vector<int> fullRows;
    std::vector<int> fullColumns;
    for (int y = 0; y < board.rows; ++y)
    {
        bool full = true;
        for (int x = 0; x < board.columns && full; ++x)
            full = board.IsFull(x, y);
        if (full)
            fullRows.push_back(y);
    }
    for (int x = 0; x < board.columns; ++x)
    {
        bool full = true;
        for (int y = 0; y < board.rows && full; ++y)
            full = board.IsFull(x, y);
        if (full)
            fullColumns.push_back(x);
    }
    for (const int y : fullRows)
        for (int x = 0; x < board.columns; ++x)
            board.Set(x, y, false);
    for (const int x : fullColumns)
        for (int y = 0; y < board.rows; ++y)
            board.Set(x, y, false);
    return static_cast<int>(fullRows.size() + fullColumns.size());
}

/// How many of the game's figure types still fit somewhere, and in how many places.
void CountRoom(const Board& board, int& typesThatFit, int& places)
{
    typesThatFit = 0;
    places = 0;
    // The loop stops before Figure_SingleBlock, so the single block adds neither a type nor
    // places.
    for (int i = 0; i < static_cast<int>(KorvidShape::Figure_SingleBlock); ++i)
    {
        const auto points = KorvidFigureHolder::Points(static_cast<KorvidShape>(i));
        int found = 0;
        // Each anchor that fits counts as a place, even where places overlap: a shape with 12
        // fitting anchors adds 1 type and 12 places.
        for (int x = 0; x < board.columns; ++x)
            for (int y = 0; y < board.rows; ++y)
                found += board.Fits(points, {x, y}) ? 1 : 0;
        typesThatFit += found > 0 ? 1 : 0;
        places += found;
    }
}

// Tries all shapes of the figure and stops at the first fit, unlike CountRoom, which needs the
// full count.
[[nodiscard]] bool FitsAnywhere(const Board& board, const Figure& figure)
{
    for (const Shape& shape : figure.Shapes)
        for (int x = 0; x < board.columns; ++x)
            for (int y = 0; y < board.rows; ++y)
                if (board.Fits(shape.m_points, {x, y}))
                    return true;
    return false;
}

struct Choice
{
    // MakeMove compares this with CurrentFigure to learn whether a switch must come before the
    // tracing.
    Ref<Figure> figure;
    std::vector<Vec2Int> cells; // board cells of the placement, in the shape's order
    double value = 0.0;
};

/// A board with lines cleared, room for every kind of figure and, above all, room for the
/// figure that comes next.
double Evaluate(Board board, std::span<const Vec2Int> points, Vec2Int anchor,
                const Figure* comingNext)
{
    // Lines are cleared first, so that the room counted below includes the cells they free.
    const int cleared = PutAndClear(board, points, anchor);
    int typesThatFit = 0;
    int places = 0;
    CountRoom(board, typesThatFit, places);
    const bool nextFits = !comingNext || FitsAnywhere(board, *comingNext);
    // With 2 lines cleared, 10 types that fit and 100 places, the value is 120 + 400 + 50 = 570.
    // If the next figure has no place the same board gets -9430, so such a move wins only when the
    // others are as bad. With no next figure known there is no penalty.
    return (nextFits ? 0.0 : -10000.0) + cleared * 60.0 + typesThatFit * 40.0 + places * 0.5;
}

// Called once per figure with the same best, so a later figure must beat the earlier one. A null
// figure leaves best as it was.
void Consider(const Board& board, const Ref<Figure>& ref, const Figure* comingNext,
              std::optional<Choice>& best)
{
    const Figure* figure = ref.Get();
    if (!figure)
        return;
    ForEachFit(board, *figure,
               [&](const Shape& shape, Vec2Int anchor)
               {
                   const double value = Evaluate(board, shape.m_points, anchor, comingNext);
                   // An equal value loses, so on a tie the current figure, considered first, is
                   // kept and no switch is spent. Returning here also spares building the cell
                   // list for losing fits.
                   if (best && value <= best->value)
                       return;
                   std::vector<Vec2Int> cells;
                   for (const Vec2Int p : shape.m_points)
                       cells.push_back(anchor + p);
                   best = Choice{ref, std::move(cells), value};
               });
}

/// The cell to start tracing on: one with the fewest neighbours in the figure, an end.
size_t EndCell(const std::vector<Vec2Int>& cells)
{
    size_t start = 0;
    // A cell has at most 4 side neighbours, so 5 makes the first cell a valid start. For a line of
    // three listed as middle, left, right the counts are 2, 1, 1 and index 1 is returned: from an
    // end the finger passes the line once, from the middle it would have to turn back.
    int fewest = 5;
    for (size_t i = 0; i < cells.size(); ++i)
    {
        int neighbours = 0;
        for (const Vec2Int other : cells)
        {
            const Vec2Int d = other - cells[i];
            neighbours += std::abs(d.x) + std::abs(d.y) == 1 ? 1 : 0;
        }
        if (neighbours < fewest)
        {
            fewest = neighbours;
            start = i;
        }
    }
    return start;
}

class LantoroDriver final : public AutoplayDriver
{
public:
    explicit LantoroDriver(LantoroAutoplayReport& report)
        : AutoplayDriver(report, {.sceneName = "Lantoro",
                                  .registerScene = RegisterLantoroScene,
                                  .framesPerGameLimit = kFramesPerGameLimit,
                                  .startFramesLimit = kSceneStartFrames,
                                  .failuresInRowLimit = kFailuresInRowLimit})
    {
    }

private:
    [[nodiscard]] bool IsBoardBuilt(const Grid& grid) const override
    {
        return grid.IsInstantiatedGrid;
    }

    /// The game takes a tracing when the board is still and every cell has grown.
    [[nodiscard]] bool IsBoardStill(const GameController&, const Grid& grid) const override
    {
        // A grid of another type skips the growth check and is judged by IsMoving alone.
        if (const auto* board = dynamic_cast<const GridLantoro*>(&grid);
            board && board->IsAnyCellGrowing())
            return false;
        return !grid.IsMoving;
    }

    void BeginGame() override { m_firstMove = true; }

    AutoplayMove MakeMove(GameController& controller, Grid& grid) override
    {
        const bool withHold = controller.HoldZoneAvailable;
        // The first figure of a game goes on hold, so that both slots are in play.
        if (m_firstMove && withHold && !GameController::HoldFigure)
        {
            m_firstMove = false;
            TapFigure(GameController::CurrentFigure);
            return AutoplayMove::Other;
        }
        // Cleared on this path too; left set, it would make a hold slot found empty later in the
        // game trigger the opening tap.
        m_firstMove = false;

        const Board board = BotBoard::Read(grid);
        std::optional<Choice> best;
        Consider(board, GameController::CurrentFigure, GameController::NextFigure.Get(), best);
        if (withHold)
            Consider(board, GameController::HoldFigure, GameController::NextFigure.Get(), best);
        if (!best)
        {
            // Only the next figure fits: park the current one to bring it in.
            if (withHold && !GameController::HoldFigure)
                TapFigure(GameController::CurrentFigure);
            else
                Step();
            return AutoplayMove::Other;
        }
        // A hold figure is traced after switching it in.
        if (best->figure.Get() != GameController::CurrentFigure.Get())
        {
            // The choice is dropped here and made again on the next call, when the switched figure
            // is the current one.
            TapFigure(GameController::CurrentFigure);
            return AutoplayMove::Other;
        }
        // The path is ordered from an end cell, since the shape's own point order need not be one
        // a finger can follow.
        const std::vector<Vec2Int> path = FingerPath(best->cells, EndCell(best->cells));
        const bool placed = TraceCells(path, ScreenOfCell, best->figure);
        return placed ? AutoplayMove::Placed : AutoplayMove::Failed;
    }

    bool m_firstMove = true;
};

} // namespace

LantoroAutoplayReport PlayLantoroGames(int games, uint64_t seed)
{
    return PlayGamesWith<LantoroDriver>(games, seed);
}

int RunLantoroAutoplay(int games, uint64_t seed)
{
    return PrintAutoplayReport(PlayLantoroGames(games, seed), games);
}

} // namespace bv
