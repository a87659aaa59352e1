// Tracing with keys: the board's cursor traces cell by cell under the rules a finger traces
// by, Activate lifts and lowers the pen, Cancel starts the trace over.
#include "PentominoSceneFixture.h"

#include "core/BoardCursor.h"
#include "core/GameController.h"
#include "core/Hint.h"
#include "games/common/CursorKeys.h"

namespace bv::test
{
namespace
{

using Z = ZibbaShape;

class PentominoCursorTest : public BothPentominoScenesTest
{
};

// Each path is walked twice on the same board, by finger and by cursor; both leave the same
// cells traced and the same cells placed, whether an orientation holds the path or not.
TEST_P(PentominoCursorTest, ATraceByCursorEndsAsTheSameTraceByFinger)
{
    const struct
    {
        const char* name;
        const char* board;
        ZibbaShape figure;
        Cells path;
        Cells placed; // empty: nothing placed, the path leaves a trace
    } cases[] = {
        {"L straight down and its foot",
         "",
         Z::Figure_L,
         {{1, 4}, {1, 3}, {1, 2}, {1, 1}, {2, 1}},
         {{1, 4}, {1, 3}, {1, 2}, {1, 1}, {2, 1}}},
        {"X from its foot, back over its centre",
         "",
         Z::Figure_X,
         {{3, 2}, {3, 3}, {2, 3}, {3, 3}, {4, 3}, {3, 3}, {3, 4}},
         {{3, 2}, {3, 3}, {2, 3}, {4, 3}, {3, 4}}},
        {"an L holds no square", "", Z::Figure_L, {{1, 1}, {2, 1}, {2, 2}, {1, 2}}, {}},
        {"an I turns no corner", "", Z::Figure_I, {{1, 1}, {2, 1}, {3, 1}, {3, 2}}, {}},
        {"over a filled cell", ".#......", Z::Figure_I, {{0, 0}, {1, 0}, {0, 0}, {0, 1}}, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        WaitUntilReady();
        SetBoard(c.board);
        DealLine(Z::Figure_P, c.figure);
        Trace(c.path);
        Lift();
        StepFrames(1);
        const std::string byFinger = BoardAscii();
        const Cells tracedByFinger = Sorted(CellsTagged("Drawed"));
        EXPECT_EQ(Sorted(CellsTagged("Full")).size() > (c.board[0] ? 1u : 0u), !c.placed.empty());
        WaitUntilReady();

        SetBoard(c.board);
        DealLine(Z::Figure_P, c.figure);
        WakeKeys();
        TraceWithCursor(c.path);
        StepFrames(1);
        EXPECT_EQ(BoardAscii(), byFinger);
        EXPECT_EQ(Sorted(CellsTagged("Drawed")), tracedByFinger);
        if (!c.placed.empty())
        {
            EXPECT_EQ(Sorted(CellsTagged("Full")), Sorted(c.placed));
            EXPECT_FALSE(FindCursor()->IsTracing()) << "the pen stayed down after the move";
        }
        if (FindCursor()->IsTracing())
            PressKey(Key::Activate);
        PressKey(Key::Cancel);
    }
}

TEST_P(PentominoCursorTest, CancelStartsOverAndAnUpPenTracesNothing)
{
    SetBoard("");
    DealLine(Z::Figure_P, Z::Figure_L);
    WakeKeys();
    TraceWithCursor({{1, 4}, {1, 3}, {1, 2}});
    EXPECT_EQ(CellsTagged("Drawed").size(), 3u);
    PressKey(Key::Cancel);
    EXPECT_TRUE(CellsTagged("Drawed").empty());
    EXPECT_FALSE(FindCursor()->IsTracing());
    PressKey(Key::Down);
    PressKey(Key::Down);
    EXPECT_TRUE(CellsTagged("Drawed").empty());

    // Lifted and lowered again the pen goes on with the trace, as a finger put down again.
    TraceWithCursor({{4, 4}, {4, 3}});
    PressKey(Key::Activate);
    PressKey(Key::Down);
    EXPECT_EQ(Sorted(CellsTagged("Drawed")), Sorted({{4, 4}, {4, 3}}));
    TraceWithCursor({{4, 2}, {4, 1}, {5, 1}});
    EXPECT_EQ(Sorted(CellsTagged("Full")), Sorted({{4, 4}, {4, 3}, {4, 2}, {4, 1}, {5, 1}}));
}

TEST_P(PentominoCursorTest, TheHintKeyShowsTheHintAtOnceAndOtherKeysKeepItAway)
{
    SetBoard("");
    DealLine(Z::Figure_P, Z::Figure_L);
    Hint* hint = Hint::instance.Get();
    ASSERT_NE(hint, nullptr);
    WakeKeys();
    // A player stepping the cursor about is busy: the hint waits even past its delay.
    for (int second = 0; second * 60 < static_cast<int>(hint->m_hintDelay * 90); ++second)
    {
        PressKey(Key::East);
        StepFrames(30);
        PressKey(Key::West);
        StepFrames(28);
    }
    EXPECT_FALSE(hint->IsHintPlaying());
    PressKey(Key::Hint);
    StepFrames(1);
    EXPECT_TRUE(hint->IsHintPlaying());
}

INSTANTIATE_TEST_SUITE_P(Games, PentominoCursorTest,
                         testing::Values(GameName::Zibba, GameName::Murrel), GameParamName);

} // namespace
} // namespace bv::test
