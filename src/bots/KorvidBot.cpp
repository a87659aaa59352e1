/*
 * Plays Korvid by dragging the current or held figure to the place that leaves the best board.
 * Each move reads the grid into a BotBoard, scores every fit of both figures on a copy, and drags
 * the winner there with injected touches. The first figure of a game is tapped into the hold slot
 * if that slot is open and empty, which gives later moves two figures to choose from. Gestures
 * take many frames, so figures are held by Ref and looked up again after each wait.
 */
#include "bots/KorvidBot.h"

#include "bots/BotBoard.h"
#include "core/Figure.h"
#include "core/FigureSpawner.h"
#include "core/GameController.h"
#include "core/Grid.h"
#include "core/GridCell.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "scenes/KorvidScene.h"

#include <optional>
#include <vector>

namespace bv
{

namespace
{

constexpr int64_t kFramesPerGameLimit = 400000;
constexpr int kPickUpFrames = 14; // longer than the pick-up delay at 60 frames a second
constexpr int kDragFrames = 6;    // frames the finger travels to the target
constexpr int kSettleFrames = 2;  // frames held over the target before the release
constexpr int kStartFramesLimit = 600;

using Board = BotBoard;

// The anchor is the board cell that the shape's points are added to, not the cell under the
// finger.
struct Choice
{
    Ref<Figure> figure;
    Vec2Int anchor;
    double value = 0.0;
};

/// Empty cells in pockets too small for a four-block figure, and the edges between empty
/// and filled cells (a ragged board leaves fewer places).
void ScorePockets(const Board& board, int& pocketCells, int& edges)
{
    pocketCells = 0;
    edges = 0;
    std::vector<char> seen(board.full.size(), 0);
    std::vector<Vec2Int> stack;
    for (int x = 0; x < board.columns; ++x)
        for (int y = 0; y < board.rows; ++y)
        {
            if (board.IsFull(x, y))
                continue;
            for (const Vec2Int d : {Vec2Int{1, 0}, Vec2Int{-1, 0}, Vec2Int{0, 1}, Vec2Int{0, -1}})
            {
                const int nx = x + d.x;
                const int ny = y + d.y;
                // Edges are counted from the empty side and the border counts as filled, so a
                // single empty cell closed in on all sides adds 4.
                if (nx < 0 || ny < 0 || nx >= board.columns || ny >= board.rows ||
                    board.IsFull(nx, ny))
                    ++edges;
            }
            // This skip must stay below the edge count: a cell already reached by an earlier fill
            // still has its own edges to add.
            if (seen[static_cast<size_t>(x * board.rows + y)])
                continue;
            int size = 0;
            stack.assign(1, {x, y});
            // Cells are marked when pushed, not when popped, so none can enter the stack twice and
            // inflate the size.
            seen[static_cast<size_t>(x * board.rows + y)] = 1;
            while (!stack.empty())
            {
                const Vec2Int c = stack.back();
                stack.pop_back();
                ++size;
                for (const Vec2Int d :
                     {Vec2Int{1, 0}, Vec2Int{-1, 0}, Vec2Int{0, 1}, Vec2Int{0, -1}})
                {
                    const int nx = c.x + d.x;
                    const int ny = c.y + d.y;
                    if (nx < 0 || ny < 0 || nx >= board.columns || ny >= board.rows ||
                        board.IsFull(nx, ny))
                        continue;
                    char& mark = seen[static_cast<size_t>(nx * board.rows + ny)];
                    if (!mark)
                    {
                        mark = 1;
                        stack.push_back({nx, ny});
                    }
                }
            }
            // A closed pocket of 3 cells adds 3, which costs 120 in Evaluate; one of 4 cells adds
            // nothing.
            if (size < 4)
                pocketCells += size;
        }
}

/// How good the board is after putting `points` at `anchor`: cleared rows first, then no
/// pockets too small to fill, a smooth outline and rows close to completion.
double Evaluate(Board board, const std::vector<Vec2Int>& points, Vec2Int anchor)
{
    // Set does no bounds check, so the points must fit at the anchor; ForEachFit passes on just
    // such places.
    for (const Vec2Int p : points)
        board.Set(anchor.x + p.x, anchor.y + p.y, true);
    int cleared = 0;
    double rowsShape = 0.0;
    for (int y = 0; y < board.rows; ++y)
    {
        int count = 0;
        for (int x = 0; x < board.columns; ++x)
            count += board.IsFull(x, y) ? 1 : 0;
        if (count == board.columns)
        {
            ++cleared;
            // Full rows are emptied before the pockets are scored, so the space they free counts.
            // The rows above are not moved down.
            for (int x = 0; x < board.columns; ++x)
                board.Set(x, y, false);
        }
        else
            rowsShape += static_cast<double>(count) * count;
    }
    int pocketCells = 0;
    int edges = 0;
    ScorePockets(board, pocketCells, edges);
    // With one cleared row, 2 pocket cells, 10 edges and a row sum of 20 the value is 200 - 80 -
    // 30 + 10 = 100. Five pocket cells cancel a cleared row.
    return cleared * 200.0 - pocketCells * 40.0 - edges * 3.0 + rowsShape * 0.5;
}

void Consider(const Board& board, const Ref<Figure>& ref, std::optional<Choice>& best)
{
    const Figure* figure = ref.Get();
    // An empty hold slot ends here and leaves the best choice as it was.
    if (!figure)
        return;
    ForEachFit(board, *figure,
               [&](const Shape& shape, Vec2Int anchor)
               {
                   const double value = Evaluate(board, shape.m_points, anchor);
                   // The best is shared between calls, so a held figure must beat the current one
                   // outright; on a tie the current figure is played.
                   if (!best || value > best->value)
                       best = Choice{ref, anchor, value};
               });
}

class KorvidDriver final : public AutoplayDriver
{
public:
    explicit KorvidDriver(KorvidAutoplayReport& report)
        : AutoplayDriver(report, {.sceneName = "Korvid",
                                  .registerScene = RegisterKorvidScene,
                                  .framesPerGameLimit = kFramesPerGameLimit,
                                  .startFramesLimit = kStartFramesLimit})
    {
    }

private:
    [[nodiscard]] bool IsBoardStill(const GameController&, const Grid& grid) const override
    {
        return !grid.IsMoving;
    }

    // One driver plays many games, so the flag has to be set again for each.
    void BeginGame() override { m_firstMove = true; }

    AutoplayMove MakeMove(GameController& controller, Grid& grid) override
    {
        // The first figure of a game goes on hold, so that both slots are in play.
        if (m_firstMove && controller.HoldZoneAvailable && !GameController::HoldFigure)
        {
            m_firstMove = false;
            Tap(GameController::CurrentFigure);
            return AutoplayMove::Other;
        }
        // Also reached when the hold slot was closed or taken, so the opening tap isn't made later
        // in the game.
        m_firstMove = false;

        const Board board = BotBoard::Read(grid);
        std::optional<Choice> best;
        Consider(board, GameController::CurrentFigure, best);
        if (controller.HoldZoneAvailable)
            Consider(board, GameController::HoldFigure, best);
        if (!best)
        {
            // Only the next figure fits: park the current one to bring it in.
            if (controller.HoldZoneAvailable && !GameController::HoldFigure)
                Tap(GameController::CurrentFigure);
            else
                Step();
            // Waiting or parking isn't a failed gesture, so it doesn't bring the game closer to
            // giving up.
            return AutoplayMove::Other;
        }
        return Drag(*best) ? AutoplayMove::Placed : AutoplayMove::Failed;
    }

    void Tap(const Ref<Figure>& figure)
    {
        // TapFigure reads the figure's position once, so a figure still flying back could have
        // left that point by the time the press lands.
        WaitAtRest(figure);
        TapFigure(figure);
    }

    /// Picks the figure up, drags it until its ghost covers the chosen cells and lets go.
    bool Drag(const Choice& choice)
    {
        WaitAtRest(choice.figure);
        Figure* figure = choice.figure.Get();
        // The wait may have outlived the figure. Nothing was pressed yet, so the report counts no
        // drag, though MakeMove returns Failed.
        if (!figure)
            return false;
        const Vec2 start = ToScreen(figure->CenterOfFigure());
        Input::InjectPress(start);
        Step();
        // If the press did not take hold of this figure, the finger is lifted again so that the
        // next gesture doesn't start with one already down.
        if (!GameController::DragFigure.Is(choice.figure.Get()))
        {
            Input::InjectRelease(start);
            Step();
            return false;
        }
        // The finger rests on the starting point for 14 frames, about 0.23 seconds at 60 frames a
        // second. Moving sooner would start the journey within the pick-up delay.
        for (int i = 0; i < kPickUpFrames; ++i)
        {
            Input::InjectMove(start);
            Step();
        }
        const Vec2 anchor{static_cast<float>(choice.anchor.x), static_cast<float>(choice.anchor.y)};
        // Worked out anew for every frame, since the figure may change or vanish on the way;
        // without it the offset is zero. An anchor of (3, 5) with a vector of (1, 0.5) aims at
        // world point (4, 4.5), one unit below the figure's centre.
        auto target = [&]
        {
            Figure* f = choice.figure.Get();
            const Vec2 toCenter = f ? f->GetVectorToCenter(1.0f) : Vec2{};
            return ToScreen(anchor + toCenter - Vec2{0.0f, 1.0f});
        };
        // Counting from 1 puts the last of the six steps exactly on the target. The cast keeps the
        // fraction from being cut to zero by integer division.
        for (int i = 1; i <= kDragFrames; ++i)
        {
            Input::InjectMove(Lerp(start, target(), static_cast<float>(i) / kDragFrames));
            Step();
        }
        for (int i = 0; i < kSettleFrames; ++i)
        {
            Input::InjectMove(target());
            Step();
        }
        Input::InjectRelease(target());
        Step();
        // A placed figure is recognised by its reference having gone empty, so this must be read
        // after the frame that handles the release.
        const bool placed = !choice.figure;
        CountPlacement(placed);
        return placed;
    }

    bool m_firstMove = true;
};

} // namespace

KorvidAutoplayReport PlayKorvidGames(int games, uint64_t seed)
{
    return PlayGamesWith<KorvidDriver>(games, seed);
}

KorvidAutoplayReport PlayLoadedKorvidGame()
{
    KorvidAutoplayReport report;
    // The driver keeps a reference to the report, so the report is declared first and outlives it.
    KorvidDriver driver(report);
    PlayLoadedAutoplayGame(driver, report);
    return report;
}

int RunKorvidAutoplay(int games, uint64_t seed)
{
    return PrintAutoplayReport(PlayKorvidGames(games, seed), games);
}

} // namespace bv
