#include "bots/ZibbaBot.h"

#include "bots/BotBoard.h"
#include "bots/FingerPath.h"
#include "core/Figure.h"
#include "core/GameController.h"
#include "core/Grid.h"
#include "core/GridCell.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "scenes/MurrelScene.h"
#include "scenes/ZibbaScene.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bv
{

namespace
{

constexpr int64_t kFramesPerGameLimit = 600000;
constexpr int kStartFramesLimit = 900;
constexpr int kFailuresInRowLimit = 5;
constexpr Vec2Int kSteps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

using Occupancy = BotBoard;

/// Rows cleared by putting `points` at `anchor`, and the board left afterwards.
int PlaceAndClear(Occupancy& board, const std::vector<Vec2Int>& points, Vec2Int anchor)
{
    for (const Vec2Int p : points)
        board.Set(anchor + p, true);
    int cleared = 0;
    for (int y = 0; y < board.rows; ++y)
    {
        bool full = true;
        for (int x = 0; x < board.columns && full; ++x)
            full = !board.IsFree({x, y});
        if (!full)
            continue;
        ++cleared;
        for (int x = 0; x < board.columns; ++x)
            board.Set({x, y}, false);
    }
    return cleared;
}

/// Free cells shut in regions smaller than a pentomino: only a single block could use them.
int TrappedCells(const Occupancy& board)
{
    // Kept between calls: the bot weighs every fit of every move, and allocating these each
    // time was most of its cost.
    static std::vector<char> seen;
    static std::vector<Vec2Int> region;
    seen.assign(static_cast<size_t>(board.columns * board.rows), 0);
    int trapped = 0;
    for (int x = 0; x < board.columns; ++x)
        for (int y = 0; y < board.rows; ++y)
        {
            const Vec2Int start{x, y};
            if (!board.IsFree(start) || seen[board.Index(start)])
                continue;
            region.assign(1, start);
            seen[board.Index(start)] = 1;
            for (size_t i = 0; i < region.size() && region.size() < 5; ++i)
                for (const Vec2Int d : kSteps)
                {
                    const Vec2Int n = region[i] + d;
                    if (board.IsFree(n) && !seen[board.Index(n)])
                    {
                        seen[board.Index(n)] = 1;
                        region.push_back(n);
                    }
                }
            if (region.size() < 5)
                trapped += static_cast<int>(region.size());
        }
    return trapped;
}

/// The value of the board after a move: cleared rows, few trapped cells, a tidy outline
/// (few free cells beside filled ones) and filled cells kept low.
double Value(const Occupancy& before, const std::vector<Vec2Int>& points, Vec2Int anchor)
{
    static Occupancy after; // as in TrappedCells: its storage is kept between calls
    after = before;
    const int cleared = PlaceAndClear(after, points, anchor);
    int outline = 0;
    int height = 0;
    for (int x = 0; x < after.columns; ++x)
        for (int y = 0; y < after.rows; ++y)
        {
            const Vec2Int c{x, y};
            if (!after.IsFree(c))
            {
                height += y;
                continue;
            }
            for (const Vec2Int d : kSteps)
                outline += after.IsFree(c + d) ? 0 : 1;
        }
    return cleared * 100.0 - TrappedCells(after) * 30.0 - outline * 2.0 - height * 0.3;
}

/// Value() for one board and many fits. A fit that clears no row leaves the board as it was
/// plus its cells, so the height and the outline follow from the board's own by the cells'
/// change alone; the trapped cells are counted as TrappedCells counts them, on a board with a
/// wall of full cells around it instead of bounds checks. A fit that clears rows goes to
/// Value(). Weighing every fit of every move was most of a bot frame.
class FitScorer
{
public:
    explicit FitScorer(const Occupancy& board)
        : m_board(board), m_stride(board.rows + 2), m_rowFill(static_cast<size_t>(board.rows), 0)
    {
        m_free.assign(static_cast<size_t>((board.columns + 2) * m_stride), 0);
        for (int x = 0; x < board.columns; ++x)
            for (int y = 0; y < board.rows; ++y)
            {
                const bool free = board.IsFree({x, y});
                m_free[Padded({x, y})] = free ? 1 : 0;
                if (!free)
                {
                    ++m_rowFill[static_cast<size_t>(y)];
                    m_height += y;
                }
            }
        for (int x = 0; x < board.columns; ++x)
            for (int y = 0; y < board.rows; ++y)
                if (m_free[Padded({x, y})])
                    m_outline += 4 - FreeNeighbours(Padded({x, y}));
        m_seen.assign(m_free.size(), 0);
    }

    double Value(const std::vector<Vec2Int>& points, Vec2Int anchor)
    {
        for (const Vec2Int p : points)
        {
            const int y = anchor.y + p.y;
            if (++m_rowFill[static_cast<size_t>(y)] == m_board.columns)
                m_clears = true;
        }
        for (size_t y = 0; y < m_rowFill.size() && !m_clears; ++y)
            m_clears = m_rowFill[y] == m_board.columns;
        for (const Vec2Int p : points)
            --m_rowFill[static_cast<size_t>(anchor.y + p.y)];
        if (m_clears)
        {
            m_clears = false;
            return bv::Value(m_board, points, anchor);
        }
        int outline = m_outline;
        int height = m_height;
        for (const Vec2Int p : points)
        {
            const size_t at = Padded(anchor + p);
            // The cell leaves the free ones (with its full neighbours), and each free
            // neighbour gains a full one.
            outline += 2 * FreeNeighbours(at) - 4;
            height += anchor.y + p.y;
            m_free[at] = 0;
        }
        const int trapped = TrappedCells();
        for (const Vec2Int p : points)
            m_free[Padded(anchor + p)] = 1;
        return -trapped * 30.0 - outline * 2.0 - height * 0.3;
    }

private:
    [[nodiscard]] size_t Padded(Vec2Int c) const
    {
        return static_cast<size_t>((c.x + 1) * m_stride + (c.y + 1));
    }

    [[nodiscard]] int FreeNeighbours(size_t at) const
    {
        return m_free[at + m_stride] + m_free[at - m_stride] + m_free[at + 1] + m_free[at - 1];
    }

    /// As TrappedCells(): the same cells in the same order, so the same count.
    int TrappedCells()
    {
        std::fill(m_seen.begin(), m_seen.end(), 0);
        const size_t steps[] = {m_stride, static_cast<size_t>(-m_stride), 1,
                                static_cast<size_t>(-1)}; // as kSteps
        int trapped = 0;
        for (int x = 0; x < m_board.columns; ++x)
            for (int y = 0; y < m_board.rows; ++y)
            {
                const size_t start = Padded({x, y});
                if (!m_free[start] || m_seen[start])
                    continue;
                m_region.assign(1, start);
                m_seen[start] = 1;
                for (size_t i = 0; i < m_region.size() && m_region.size() < 5; ++i)
                    for (const size_t d : steps)
                    {
                        const size_t n = m_region[i] + d;
                        if (m_free[n] && !m_seen[n])
                        {
                            m_seen[n] = 1;
                            m_region.push_back(n);
                        }
                    }
                if (m_region.size() < 5)
                    trapped += static_cast<int>(m_region.size());
            }
        return trapped;
    }

    const Occupancy& m_board;
    size_t m_stride;
    std::vector<char> m_free; // with a wall of full cells around the board
    std::vector<char> m_seen;
    std::vector<size_t> m_region;
    std::vector<int> m_rowFill; // full cells in each row
    int m_height = 0;           // as in Value(): the sum of the full cells' rows
    int m_outline = 0;
    bool m_clears = false;
};

struct Placement
{
    Ref<Figure> figure;
    std::vector<Vec2Int> cells; // board cells, in the shape's point order
    double value = 0.0;
};

void Consider(const Occupancy& board, FitScorer& scorer, const Ref<Figure>& ref,
              std::optional<Placement>& best)
{
    const Figure* figure = ref.Get();
    if (!figure)
        return;
    ForEachFit(board, *figure,
               [&](const Shape& shape, Vec2Int anchor)
               {
                   const double value = scorer.Value(shape.m_points, anchor);
                   if (best && value <= best->value)
                       return;
                   best = Placement{ref, {}, value};
                   for (const Vec2Int p : shape.m_points)
                       best->cells.push_back(anchor + p);
               });
}

class PentominoDriver final : public AutoplayDriver
{
public:
    PentominoDriver(GameName game, PentominoAutoplayReport& report)
        : AutoplayDriver(report, {.sceneName = std::string(ToString(game)),
                                  .registerScene = game == GameName::Murrel ? RegisterMurrelScene
                                                                            : RegisterZibbaScene,
                                  .framesPerGameLimit = kFramesPerGameLimit,
                                  .startFramesLimit = kStartFramesLimit,
                                  .failuresInRowLimit = kFailuresInRowLimit})
    {
    }

private:
    /// The board's flag follows its top-right cell; a cell still sliding cannot be traced.
    [[nodiscard]] bool IsBoardStill(const GameController&, const Grid& grid) const override
    {
        return !grid.IsMoving && CellsAtRest(grid);
    }

    AutoplayMove MakeMove(GameController& controller, Grid& grid) override
    {
        const Occupancy board = BotBoard::Read(grid);
        std::optional<Placement> best;
        FitScorer scorer(board);
        Consider(board, scorer, GameController::CurrentFigure, best);
        if (controller.HoldZoneAvailable)
            Consider(board, scorer, GameController::SecondFigure(), best);
        if (!best)
        {
            // Only the second figure could fit, and it is not in reach yet: step on.
            Step();
            return AutoplayMove::Other;
        }
        if (!best->figure.Is(GameController::CurrentFigure.Get()))
        {
            // The better figure waits in the hold or next slot: a tap on the current
            // figure swaps it in.
            const Ref<Figure> current = GameController::CurrentFigure;
            WaitAtRest(current);
            TapFigure(current);
            return AutoplayMove::Other;
        }
        const bool placed = TraceCells(FingerPath(best->cells), ScreenOfCell, best->figure);
        if (!placed)
            CancelTracing();
        return placed ? AutoplayMove::Placed : AutoplayMove::Failed;
    }

    /// A press off the board drops what is traced, so that the next tracing starts afresh.
    void CancelTracing()
    {
        const Vec2 corner{1.0f, 1.0f};
        Input::InjectPress(corner);
        Step();
        Input::InjectRelease(corner);
        Step();
    }
};

} // namespace

PentominoAutoplayReport PlayPentominoGames(GameName game, int games, uint64_t seed)
{
    return PlayGamesWith<PentominoDriver>(games, seed, game);
}

int RunPentominoAutoplay(GameName game, int games, uint64_t seed)
{
    return PrintAutoplayReport(PlayPentominoGames(game, games, seed), games);
}

int RunZibbaAutoplay(int games, uint64_t seed)
{
    return RunPentominoAutoplay(GameName::Zibba, games, seed);
}

int RunMurrelAutoplay(int games, uint64_t seed)
{
    return RunPentominoAutoplay(GameName::Murrel, games, seed);
}

} // namespace bv
