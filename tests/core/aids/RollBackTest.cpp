/*
 * Checks that a roll-back restores the board, the three figure slots, the score, the combo and the
 * line count together. Tests take a snapshot, act by moving, skipping or switching with hold,
 * press the roll-back button and compare snapshots. The use counters are checked alongside: a
 * roll-back that restores something costs one use, and a press with nothing to undo costs none.
 * The last part skips the button and raises the save and restore events directly, to see what
 * single cells become in two variants of the saved state.
 */
#include "AidsSceneFixture.h"

#include "core/FigureSpawner.h"
#include "core/GameController.h"
#include "core/GameHeader.h"
#include "core/Grid.h"
#include "core/GridCell.h"
#include "core/RollBack.h"
#include "core/UseRollbackBtn.h"
#include "core/UseSkipFigureBtn.h"
#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "games/dravik/RollBackDravik.h"
#include "progression/GameStatistics.h"

namespace bv::test
{
namespace
{

constexpr const char* kEmptyBoard = "........\n"
                                    "........\n"
                                    "........\n"
                                    "........\n"
                                    "........\n"
                                    "........\n"
                                    "........\n"
                                    "........\n"
                                    "........\n"
                                    "........\n";

// A horizontal I at [0, 0] completes the bottom row; the block above it then falls.
constexpr const char* kRowToClear = "........\n"
                                    "........\n"
                                    "........\n"
                                    "........\n"
                                    "........\n"
                                    "........\n"
                                    "........\n"
                                    "......#.\n"
                                    "#.....##\n"
                                    "....####\n";

std::string CounterText(const std::string& button)
{
    const GameObject* object = GameObject::Find(button + "_CounterText").Get();
    const Text* text = object ? object->GetComponent<Text>() : nullptr;
    return text ? text->text : "<none>";
}

UseRollbackBtn& RollbackButton()
{
    return *GameObject::Find("btn_rollBack")->GetComponent<UseRollbackBtn>();
}

/// Everything a roll-back puts back.
struct GameState
{
    std::string board;
    std::vector<std::string> slots; // next, current, hold
    int score = 0;
    int combo = 0;
    int lines = 0;

    // Compares every field, so one check covers the whole state and a new field is included
    // without further work.
    bool operator==(const GameState&) const = default;
};

class RollBackTest : public AidsSceneTest
{
protected:
    std::vector<FeatureLevel> OpenedFeatures() const override
    {
        // RollBack at value 2, two skips, a combo of up to 2, the hold zone open.
        return {
            {"NextFigure", 1}, {"HoldZone", 1}, {"Combo", 1}, {"RollBack", 2}, {"SkipFigure", 2}};
    }

    static GameState Now()
    {
        // The values must stay in the order of the struct's fields, since they are assigned by
        // position.
        return {BoardAscii(), SlotNames(), GameController::CurrScore(),
                GameController::instance->ComboCounter,
                GameStatistics::Instance().CurrentDeletedRowsCount()};
    }
};

TEST_F(RollBackTest, ButtonsReadTheirUsesFromTheFeatures)
{
    EXPECT_TRUE(RollbackButton().FeatureAvailable);
    EXPECT_EQ(RollbackButton().FeatureCounter, 2);
    EXPECT_EQ(CounterText("btn_rollBack"), "2");
    EXPECT_EQ(CounterText("btn_skipFigure"), "2");
    EXPECT_TRUE(GameObject::Find("btn_rollBack_Counter")->ActiveSelf());
}

TEST_F(RollBackTest, RightAfterTheStartNothingIsUndone)
{
    // The board is filled directly, not by a move, so no action has been taken that could be
    // undone.
    SetBoard(kRowToClear);
    const GameState before = Now();

    ClickUi("btn_rollBack");

    EXPECT_EQ(Now(), before);
    // The press is ignored quietly: no use is spent and no message is shown.
    EXPECT_EQ(RollbackButton().FeatureCounter, 2);
    EXPECT_EQ(ShownMessageKey(), "");
}

TEST_F(RollBackTest, AfterAMoveBoardFiguresScoreComboAndLinesComeBackOnce)
{
    SetBoard(kRowToClear);
    DealLine("Figure_O_0", "Figure_I_90", "Figure_T_0");
    // Score and combo start away from zero, so a roll-back that merely cleared them would fail.
    GameController::SetCurrScore(7);
    GameController::instance->ComboCounter = 1;
    const GameState before = Now();

    MoveCurrentTo({0, 0});
    const GameState after = Now();
    ASSERT_NE(after.board, before.board);
    ASSERT_EQ(after.lines, before.lines + 1);
    ASSERT_EQ(after.combo, 2);
    ASSERT_GT(after.score, before.score);
    ASSERT_EQ(after.slots[1], "Figure_O_0");

    ClickUi("btn_rollBack");
    StepFrames(2); // the replaced figures are gone at the end of the frame
    EXPECT_EQ(Now(), before);
    EXPECT_EQ(RollbackButton().FeatureCounter, 1);
    EXPECT_EQ(CounterText("btn_rollBack"), "1");

    // A second press waits for the next action.
    ClickUi("btn_rollBack");
    // One action can be undone once; the extra press leaves the state and the remaining use alone.
    EXPECT_EQ(Now(), before);
    EXPECT_EQ(RollbackButton().FeatureCounter, 1);

    // The same move again saves a new state, so the second and last use can be spent.
    MoveCurrentTo({0, 0});
    ASSERT_NE(Now(), before);
    ClickUi("btn_rollBack");
    StepFrames(2);
    EXPECT_EQ(Now(), before);
    EXPECT_EQ(RollbackButton().FeatureCounter, 0);
}

TEST_F(RollBackTest, TheThirdRollBackOfTwoShowsThatTheUsesAreSpent)
{
    SetBoard(kEmptyBoard);
    for (int use = 1; use <= 3; ++use)
    {
        SCOPED_TRACE(use);
        // The column follows the round, and rounds one and two are undone, so each move starts
        // from an empty board.
        MoveCurrentTo({use, 4});
        ClickUi("btn_rollBack");
        StepFrames(2);
        const bool spent = use == 3;
        EXPECT_EQ(ShownMessageKey(), spent ? "feature_ended" : "");
        // The refused roll-back leaves the move on the board.
        EXPECT_EQ(BoardAscii() == kEmptyBoard, !spent);
    }
    EXPECT_EQ(RollbackButton().FeatureCounter, 0);
}

TEST_F(RollBackTest, ASkippedFigureComesBackWithTheRollBack)
{
    DealLine("Figure_O_0", "Figure_T_0", "Figure_L_0");
    const GameState before = Now();

    // Skipping also saves the state first. O moves up from next to current, T is dropped, and the
    // figure in hold is untouched.
    ClickUi("btn_skipFigure");
    StepFrames(2);
    ASSERT_EQ(SlotNames()[1], "Figure_O_0");
    EXPECT_EQ(SlotNames()[2], "Figure_L_0");
    EXPECT_EQ(CounterText("btn_skipFigure"), "1");

    ClickUi("btn_rollBack");
    StepFrames(2);
    EXPECT_EQ(Now(), before);
    // T was removed by the skip, so the roll-back has to bring it back by name and not merely
    // reorder the slots.
    EXPECT_EQ(SlotNames()[1], "Figure_T_0");
}

TEST_F(RollBackTest, AHoldSwitchIsUndoneLikeAMove)
{
    DealLine("Figure_O_0", "Figure_T_0");
    const GameState before = Now();

    Tap(*GameController::CurrentFigure);
    ASSERT_EQ(SlotNames()[2], "Figure_T_0");

    ClickUi("btn_rollBack");
    StepFrames(2);
    // Hold is empty again and T is current, so an empty slot is restored as empty.
    EXPECT_EQ(Now(), before);
}

TEST_F(RollBackTest, SkipsRunOutWithTheirMessage)
{
    for (int use = 1; use <= 3; ++use)
    {
        SCOPED_TRACE(use);
        // Read before the press, since a working skip turns the next figure into the current one.
        // The refused third skip must leave the current figure where it was.
        const std::string current = SlotNames()[1];
        const std::string next = SlotNames()[0];
        ClickUi("btn_skipFigure");
        StepFrames(2);
        const bool spent = use == 3;
        EXPECT_EQ(SlotNames()[1], spent ? current : next);
        EXPECT_EQ(ShownMessageKey(), spent ? "feature_ended" : "");
    }
}

// ---- what a saved cell becomes ----------------------------------------------------------

struct SavedCellCase
{
    const char* name;
    bool dravik;
    GridCellState restoredTraced; // a traced (or, in Dravik, placed) cell
    bool tracedKeepsItsPicture;
};

class SavedCellTest : public AidsSceneTest, public ::testing::WithParamInterface<SavedCellCase>
{
protected:
    void ExtendScene() override
    {
        // The Korvid scene's own saved state makes way for the variant under test.
        if (GetParam().dravik)
        {
            // The scene's own RollBack listens to the same events, so it is disabled first;
            // otherwise two components would restore the same cells.
            GameObject::Find("GameAids")->GetComponent<RollBack>()->SetEnabled(false);
            GameObject::Find("GameAids")->AddComponent<RollBackDravik>();
        }
    }
};

TEST_P(SavedCellTest, TracedCellsAndPicturesAreRestoredAsTheBoardKeepsThem)
{
    const SavedCellCase& c = GetParam();
    Grid& grid = *Grid::instance;
    GridCell& traced = *grid.GetCell(2, 3);
    GridCell& full = *grid.GetCell(5, 1);
    GridCell& empty = *grid.GetCell(0, 0);
    // One cell for each kind of state: traced, full and left empty.
    traced.SetState(GridCellState::Drawed);
    full.SetState(GridCellState::Full);
    const auto tracedPicture = traced.MySprite();
    const auto fullPicture = full.MySprite();
    const auto emptyPicture = empty.MySprite();
    // If the traced and empty pictures were the same, the later picture check could not tell the
    // variants apart.
    ASSERT_NE(tracedPicture, emptyPicture);

    // The order matters: save, then change the cells, then restore. Each cell is moved to another
    // state in between, so a full or empty cell can only match again if it was restored.
    EventManager::RollbackSaveFiguresEvent.SafeInvoke();
    for (GridCell* cell : {&traced, &full})
        cell->SetState(GridCellState::Empty);
    empty.SetState(GridCellState::Full);
    UseRollbackBtn::RollBackBtnDownEvent.SafeInvoke();

    EXPECT_EQ(traced.State, c.restoredTraced);
    // For the tracing variant the expected answer is false: the cell is empty again, so it must
    // not keep the traced picture either.
    EXPECT_EQ(traced.MySprite() == tracedPicture, c.tracedKeepsItsPicture);
    EXPECT_EQ(full.State, GridCellState::Full);
    EXPECT_EQ(full.MySprite(), fullPicture);
    EXPECT_EQ(empty.State, GridCellState::Empty);
    EXPECT_EQ(empty.MySprite(), emptyPicture);
}

INSTANTIATE_TEST_SUITE_P(Boards, SavedCellTest,
                         ::testing::Values(
                             // A traced cell is half a move: it comes back empty.
                             SavedCellCase{"Tracing", false, GridCellState::Empty, false},
                             // A placed Dravik block is a move of its own: it stays.
                             SavedCellCase{"Dravik", true, GridCellState::Drawed, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace bv::test
