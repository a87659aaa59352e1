/*
 * Plays Dravik by tapping the empty cell with the best score for the block in hand. For each move
 * the grid is read into colour ids, every usable empty cell is tried on a copy of that board, and
 * the winner gets a press and a release. The board and the block must go through the same Palette,
 * or their ids could not be compared. Success is judged by the grid's move event, which the driver
 * counts while a game runs.
 */
#include "bots/DravikBot.h"

#include "core/GameController.h"
#include "core/Grid.h"
#include "core/GridCell.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "games/dravik/BlockSpawnerDravik.h"
#include "scenes/DravikScene.h"

#include <optional>
#include <vector>

namespace bv
{

namespace
{

constexpr int64_t kFramesPerGameLimit = 200000;
constexpr int kStartFramesLimit = 900;

// What the bot sees in a cell.
constexpr int kEmpty = -1;
constexpr int kSolid = -2; // solid, or missing while rows move
constexpr int kMulti = -3;

/// The board as colour ids: pictures are told apart by identity, as the game does.
struct Board
{
    int columns = 0;
    int rows = 0;
    std::vector<int> cells; // [x * rows + y]

    [[nodiscard]] int At(int x, int y) const
    {
        // Outside reads as solid, so a run of colour can't cross the border and callers may probe
        // neighbours without checking bounds.
        if (x < 0 || y < 0 || x >= columns || y >= rows)
            return kSolid;
        return cells[static_cast<size_t>(x * rows + y)];
    }
    void Set(int x, int y, int value) { cells[static_cast<size_t>(x * rows + y)] = value; }
};

// Numbers pictures in the order they are first seen, comparing addresses and not contents. The
// pointers are kept for comparison and are not followed.
class Palette
{
public:
    int IdOf(const std::shared_ptr<Sprite>& picture)
    {
        // The null test keeps a block without a picture from passing as multi-colour while the
        // multi-colour sprite itself is unset.
        if (picture && picture == BlockSpawnerDravik::MultiBlockSprite)
            return kMulti;
        for (size_t i = 0; i < m_seen.size(); ++i)
            if (m_seen[i] == picture.get())
                return static_cast<int>(i);
        m_seen.push_back(picture.get());
        return static_cast<int>(m_seen.size()) - 1;
    }

private:
    std::vector<const Sprite*> m_seen;
};

Board ReadBoard(const Grid& grid, Palette& palette)
{
    Board board;
    board.columns = grid.Columns();
    board.rows = grid.Rows();
    // Cells start solid, so the ones skipped below, missing or tagged "Full", need no further
    // step.
    board.cells.assign(static_cast<size_t>(board.columns * board.rows), kSolid);
    for (int x = 0; x < board.columns; ++x)
        for (int y = 0; y < board.rows; ++y)
        {
            const GridCell* cell = grid.GetCell(x, y);
            if (!cell || cell->gameObject().CompareTag("Full"))
                continue;
            board.Set(x, y,
                      cell->gameObject().CompareTag("Empty") ? kEmpty
                                                             : palette.IdOf(cell->MySprite()));
        }
    return board;
}

bool IsBlock(int v)
{
    return v >= 0 || v == kMulti;
}

/// Cells of the windows of three through (x, y) along (dx, dy) that hold one colour (the
/// multi-colour block matching any), marked solid in `solid`.
int MarkRuns(const Board& board, int x, int y, int dx, int dy, std::vector<char>& solid)
{
    int marked = 0;
    // Three windows contain the cell: for x = 4 along a row they cover 2 to 4, 3 to 5 and 4 to 6.
    for (int start = -2; start <= 0; ++start)
    {
        // Multi here means that no colour is fixed yet; the first plain block fixes it. So 5,
        // multi, 5 is a run, while 5, multi, 6 is not.
        int colour = kMulti;
        bool run = true;
        for (int i = 0; i < 3 && run; ++i)
        {
            const int v = board.At(x + (start + i) * dx, y + (start + i) * dy);
            if (!IsBlock(v))
                run = false;
            else if (v != kMulti && colour != kMulti && v != colour)
                run = false;
            else if (v != kMulti)
                colour = v;
        }
        if (!run)
            continue;
        for (int i = 0; i < 3; ++i)
        {
            // This index needs no bounds check: a window that leaves the board has read as solid
            // and was dropped above.
            char& mark = solid[static_cast<size_t>((x + (start + i) * dx) * board.rows + y +
                                                   (start + i) * dy)];
            // Overlapping windows count a cell once. As both directions share the array, three
            // across and three down through one cell give 5, not 6.
            if (!mark)
                ++marked;
            mark = 1;
        }
    }
    return marked;
}

/// How good it is to put `colour` at (x, y): rows cleared first, then matches, rows close
/// to solid, and neighbours of the same colour (a pair today is a match tomorrow).
double Evaluate(Board board, int x, int y, int colour)
{
    // The board is a copy, so each candidate is tried without disturbing the next one.
    board.Set(x, y, colour);
    std::vector<char> solid(board.cells.size(), 0);
    for (size_t i = 0; i < board.cells.size(); ++i)
        solid[i] = board.cells[i] == kSolid ? 1 : 0;
    const int matched = MarkRuns(board, x, y, 1, 0, solid) + MarkRuns(board, x, y, 0, 1, solid);

    int cleared = 0;
    double rowShape = 0.0;
    for (int row = 0; row < board.rows; ++row)
    {
        int count = 0;
        for (int c = 0; c < board.columns; ++c)
            count += solid[static_cast<size_t>(c * board.rows + row)];
        // A full row pays through the cleared count. Others add the square of their solid cells,
        // which favours filling one row over spreading: 6 and 2 give 40, 4 and 4 give 32.
        if (count == board.columns)
            ++cleared;
        else
            rowShape += static_cast<double>(count) * count;
    }
    // Neighbours matter when nothing matched: a block that could pair gives 3, another colour
    // costs 2, and empty or solid cells count for nothing.
    double neighbours = 0.0;
    if (matched == 0)
        for (const Vec2Int d : {Vec2Int{1, 0}, Vec2Int{-1, 0}, Vec2Int{0, 1}, Vec2Int{0, -1}})
        {
            const int v = board.At(x + d.x, y + d.y);
            if (v == colour || v == kMulti || colour == kMulti)
                neighbours += IsBlock(v) ? 3.0 : 0.0;
            else if (IsBlock(v))
                neighbours -= 2.0;
        }
    // Three matched cells in row 2 of a board with no other solid cells give 60 + 9 * 1.5 - 0.6 =
    // 72.9. The small cost of height mostly settles near ties in favour of lower rows.
    return cleared * 1000.0 + matched * 20.0 + rowShape * 1.5 + neighbours - y * 0.3;
}

// Keeps its own reference to the derived report, because the base class sees it as a plain
// AutoplayReport without missedTaps.
class DravikDriver final : public AutoplayDriver
{
public:
    explicit DravikDriver(DravikAutoplayReport& report)
        : AutoplayDriver(report, {.sceneName = "Dravik",
                                  .registerScene = RegisterDravikScene,
                                  .framesPerGameLimit = kFramesPerGameLimit,
                                  .startFramesLimit = kStartFramesLimit}),
          m_dravikReport(report)
    {
    }

    bool PlayGame(int& score) override
    {
        ScopedSubscription counter(Grid::PlayerMoveEvent, [this](int, int, int) { ++m_movesSeen; });
        return AutoplayDriver::PlayGame(score);
    }

private:
    [[nodiscard]] bool IsBoardStill(const GameController&, const Grid& grid) const override
    {
        return !grid.IsMoving && grid.IsInstantiatedGrid;
    }

    AutoplayMove MakeMove(GameController&, Grid& grid) override
    {
        // Both branches step at least one frame, which the loop in PlayGame needs in order to
        // reach its budget.
        if (const std::optional<Vec2Int> cell = Choose(grid))
            Tap(*cell);
        else
            Step(); // the board is full: the end check decides shortly
        // Other keeps taps out of the failure rule, so missed taps don't end a game early; the
        // frame budget still does.
        return AutoplayMove::Other;
    }

    /// The empty, resting cell where the block in hand does most good.
    std::optional<Vec2Int> Choose(const Grid& grid)
    {
        const Board board = ReadBoard(grid, m_palette);
        const int colour = m_palette.IdOf(GameController::CurrentFigure->MySprite());
        std::optional<Vec2Int> best;
        double bestValue = 0.0;
        for (int x = 0; x < board.columns; ++x)
            for (int y = 0; y < board.rows; ++y)
            {
                const GridCell* cell = grid.GetCell(x, y);
                // A cell on its way to a new place is skipped, as the tap is aimed at the cell's
                // grid coordinates.
                if (board.At(x, y) != kEmpty || !cell || cell->IsMovingToTarget())
                    continue;
                const double value = Evaluate(board, x, y, colour);
                // The first candidate is taken even if its value is negative. After that a tie
                // keeps the earlier one, further left or lower in the same column.
                if (!best || value > bestValue)
                {
                    best = Vec2Int{x, y};
                    bestValue = value;
                }
            }
        return best;
    }

    void Tap(Vec2Int cell)
    {
        const Vec2 at = ScreenOfCell(cell);
        // The event must arrive within the two frames of the tap to count as a move; otherwise the
        // tap goes down as missed.
        const int64_t before = m_movesSeen;
        Input::InjectPress(at);
        Step();
        Input::InjectRelease(at);
        Step();
        if (m_movesSeen > before)
            ++m_report.moves;
        else
            ++m_dravikReport.missedTaps;
    }

    DravikAutoplayReport& m_dravikReport;
    Palette m_palette;
    int64_t m_movesSeen = 0;
};

} // namespace

DravikAutoplayReport PlayDravikGames(int games, uint64_t seed)
{
    return PlayGamesWith<DravikDriver, DravikAutoplayReport>(games, seed);
}

int RunDravikAutoplay(int games, uint64_t seed)
{
    // Missed taps affect neither the printed line nor the exit code; they can be read from the
    // report that PlayDravikGames returns.
    return PrintAutoplayReport(PlayDravikGames(games, seed), games);
}

} // namespace bv
