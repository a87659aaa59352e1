// The score against the record, the floating text of each move, and the task's progress bar
// with its info button, in a real Korvid scene.
#include "HudFixture.h"

#include "core/GameController.h"
#include "core/Grid.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "hud/DlgAbstract.h"
#include "hud/DlgExitGame.h"
#include "hud/DlgTaskInfomation.h"
#include "hud/GameUIController.h"
#include "hud/ScoreImage.h"
#include "hud/TaskProgressbar.h"
#include "services/Localization.h"

#include <string>
#include <vector>

namespace bv::test
{
namespace
{

constexpr Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};

// A missing score gives the clear colour, which equals neither white nor green, so the comparison
// fails instead of the test crashing.
Color ScoreColor()
{
    const Ref<GameObject> score = GameObject::Find("txt_score");
    return score ? score->GetComponent<Text>()->color : Color::Clear();
}

std::string AnimatorState(const std::string& object)
{
    const Ref<GameObject> found = GameObject::Find(object);
    const Animator* animator = found ? found->GetComponent<Animator>() : nullptr;
    return animator ? animator->CurrentState() : "<none>";
}

/// One move of a game and what the HUD shows after it.
struct MoveStep
{
    // The total after the move, not the gain; the gain is in added.
    int score;
    int added;
    int rows;
    // Shown as "x2" and up; with a combo of 1 the floating text is the added score.
    int combo;
    std::string floating; // the floating text after the move
    bool green;           // the score past the record
};

struct RecordCase
{
    // Becomes part of the test's name, so it may hold only letters and digits and has to differ
    // between cases.
    const char* what;
    int record;
    std::vector<MoveStep> moves;
};

class ScoreAndFloatingTextTest : public HudTest, public ::testing::WithParamInterface<RecordCase>
{
};

// The steps of a case are one continuous game, so the order matters: once a step has passed the
// record, the later ones stay green, while the record text gives way to combos and added scores
// again.
TEST_P(ScoreAndFloatingTextTest, FollowsEachMove)
{
    const RecordCase& c = GetParam();
    StartKorvid(c.record);
    EXPECT_EQ(TextOf("txt_score"), "0");
    EXPECT_EQ(TextOf("txt_best"),
              Localization::GetWithFormat("lbl_best", std::to_string(c.record)));
    EXPECT_EQ(ScoreColor(), Color::White());

    int newRecordShown = 0;
    for (const MoveStep& step : c.moves)
    {
        SCOPED_TRACE(step.score);
        Move(step.score, step.added, step.rows, step.combo);
        // The HUD gets one frame to take the move over before it is read.
        StepFrames(1);
        EXPECT_EQ(TextOf("txt_score"), std::to_string(step.score));
        EXPECT_EQ(TextOf("txt_addedScore"), step.floating);
        EXPECT_EQ(ScoreColor(), step.green ? kGreen : Color::White());
        EXPECT_EQ(AnimatorState("AddedScorePanel"), "ShowCombo");
        if (step.green)
        {
            EXPECT_EQ(AnimatorState("txt_score"), "Hightscore");
        }
        // The comparison counts as 1 or 0, so this is the number of moves that announced the
        // record.
        newRecordShown += step.floating == Localization::Get("lbl_new_highscore");
    }
    // A record is announced at most once a game, and the controller's flag has to agree with what
    // was seen on the screen.
    EXPECT_LE(newRecordShown, 1);
    EXPECT_EQ(GameUIController::instance->IsNewHighscoreShown(), newRecordShown == 1);
}

const std::string kCombo = "COMBO";
// With a record of 100, the move to 120 announces it in place of "COMBO x2", and the move to 150
// shows its combo again. With a record of 0 the same 120 shows the combo and stays white, since
// there is nothing to beat. The texts are literals and have to match the localized ones in use.
INSTANTIATE_TEST_SUITE_P(Korvid, ScoreAndFloatingTextTest,
                         ::testing::Values(RecordCase{"PastAPositiveRecord",
                                                      100,
                                                      {{40, 40, 1, 1, "+40", false},
                                                       {120, 80, 2, 2, "NEW RECORD!", true},
                                                       {150, 30, 1, 3, kCombo + " x3", true},
                                                       {160, 10, 1, 1, "+10", true}}},
                                           RecordCase{"NoRecordYet",
                                                      0,
                                                      {{40, 40, 1, 1, "+40", false},
                                                       {120, 80, 2, 2, kCombo + " x2", false},
                                                       {130, 10, 1, 1, "+10", false}}}),
                         [](const ::testing::TestParamInfo<RecordCase>& info)
                         { return info.param.what; });

TEST_F(HudTest, AMoveWithoutRowsOrComboShowsNothing)
{
    StartKorvid(0);
    Move(20, 20, 1, 1);
    StepFrames(1);
    ASSERT_EQ(TextOf("txt_addedScore"), "+20");
    // Let the clip end, then a placing move that removes nothing.
    StepSeconds(2.0);
    ASSERT_EQ(AnimatorState("AddedScorePanel"), "Hidden");
    Move(24, 4, 0, 0);
    StepFrames(1);
    // The old "+20" stays in the label, unseen, because the panel remains hidden. A "+4" here
    // would mean that the placing move had written its text.
    EXPECT_EQ(TextOf("txt_addedScore"), "+20");
    EXPECT_EQ(AnimatorState("AddedScorePanel"), "Hidden");
}

TEST_F(HudTest, TheScoreShrinksToFitOnlyPastTheRecord)
{
    StartKorvid(100);
    const Ref<GameObject> score = GameObject::Find("txt_score");
    ASSERT_TRUE(score.IsValid());
    const Text* text = score->GetComponent<Text>();
    // Below the record of 100 no minimum size is set. The eight-digit score then passes it, and
    // both changes are read at once, with no frame between.
    GameController::SetCurrScore(90);
    EXPECT_EQ(text->minFontSize, 0.0f);
    EXPECT_FALSE(score->GetComponent<ScoreImage>()->IsHightscore());
    GameController::SetCurrScore(12345678);
    EXPECT_GT(text->minFontSize, 0.0f);
    EXPECT_TRUE(score->GetComponent<ScoreImage>()->IsHightscore());
}

TEST_F(HudTest, TheTaskBarShowsTheTaskAndFollowsItsProgress)
{
    StartKorvid(0, RowsTask(30));
    // The plural form of the name: one row, thirty rows.
    EXPECT_EQ(TextOf("txt_taskName"), "Remove 30 rows");
    EXPECT_EQ(TextOf("txt_taskProgress"), "0 / 30");
    const Ref<GameObject> bar = GameObject::Find("sld_taskProgress");
    ASSERT_TRUE(bar.IsValid());
    const Slider* slider = bar->GetComponent<Slider>();
    // The slider runs in rows, not in a fraction from 0 to 1, so its value can be compared with
    // the target directly.
    EXPECT_EQ(slider->maxValue, 30.0f);

    struct Step
    {
        int progress;
        const char* shown;
    };
    // The completing move may count past the target.
    for (const Step step : {Step{7, "7 / 30"}, Step{29, "29 / 30"}, Step{34, "30 / 30"}})
    {
        // The event carries the whole progress so far, not a step: after 7, the value 29 shows "29
        // / 30" and not 36. The last value, 34, is held at 30 in both the text and the slider.
        EventManager::MakeProgressTaskEvent.SafeInvoke(step.progress);
        EXPECT_EQ(TextOf("txt_taskProgress"), step.shown);
    }
    EXPECT_EQ(slider->Value(), 30.0f);
}

TEST_F(HudTest, FreePlayHasNoTaskBar)
{
    StartKorvid(0);
    // StartKorvid without a task is free play.
    EXPECT_FALSE(IsShown("TaskProgressbar"));
    EXPECT_FALSE(IsShown("txt_taskProgress"));
    // Nothing is written when a progress is raised anyway.
    EventManager::MakeProgressTaskEvent.SafeInvoke(3);
    StepFrames(1);
    EXPECT_FALSE(IsShown("txt_taskProgress"));
}

TEST_F(HudTest, TheInfoButtonAsksOnlyWhenNoDialogIsOpenAndTheBoardIsStill)
{
    StartKorvid(0, RowsTask(30));
    std::vector<int> raised;
    // The event is static and outlives this body, while the lambda holds a local list by
    // reference, hence the token and the Unsubscribe at the end.
    EventToken token = TaskProgressbar::BtnTaskInfoDownEvent.Subscribe(
        [&](const Task& task) { raised.push_back(task.id); });
    const Ref<GameObject> barObject = GameObject::Find("TaskProgressbar");
    ASSERT_TRUE(barObject.IsValid());
    TaskProgressbar* bar = barObject->GetComponent<TaskProgressbar>();
    ASSERT_NE(bar, nullptr);

    struct Case
    {
        bool dialogOpen;
        bool moving;
        bool raises;
    };
    // All four combinations of the two conditions; either one alone is enough to keep the button
    // silent.
    for (const Case c : {Case{false, false, true}, Case{true, false, false},
                         Case{false, true, false}, Case{true, true, false}})
    {
        SCOPED_TRACE(testing::Message() << c.dialogOpen << c.moving);
        raised.clear();
        if (c.dialogOpen)
            GameUIController::instance->m_exitGameDlg->OpenDlg();
        // Set only around the call, so that the closing of the dialog and the next case find a
        // still board.
        Grid::instance->IsMoving = c.moving;
        bar->OnTaskInfoBtnDown();
        Grid::instance->IsMoving = false;
        // Comparing the whole list also catches a second raise from one press, which a check of
        // the last id would miss.
        EXPECT_EQ(raised, c.raises ? std::vector<int>{RowsTask(30).id} : std::vector<int>{});
        EXPECT_EQ(GameUIController::instance->m_taskInfoDlg->IsOpened(), c.raises);
        // Closes whichever dialog the case left: the exit dialog or the task's information. One
        // left open would turn the next case into a "dialog open" one.
        DlgAbstract::CloseLastDlg();
        StepFrames(1);
        ASSERT_FALSE(DlgAbstract::IsAnyDlgOpen());
    }
    TaskProgressbar::BtnTaskInfoDownEvent.Unsubscribe(token);
}

} // namespace
} // namespace bv::test
