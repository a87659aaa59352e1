// The game tutorials through the real scenes: each game's first play is its script, its
// inputs take only the target cells, and once finished or skipped it never comes back.
#include "core/BacklightFigure.h"
#include "core/Figure.h"
#include "core/FigureSpawner.h"
#include "core/GameController.h"
#include "core/GameTimer.h"
#include "core/Grid.h"
#include "core/GridCell.h"
#include "core/HintEffectSquare.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/Widgets.h"
#include "games/common/GameSceneFixture.h"
#include "hud/DlgAbstract.h"
#include "progression/Balance.h"
#include "progression/TaskObject.h"
#include "scenes/DravikScene.h"
#include "scenes/KorvidScene.h"
#include "scenes/LantoroScene.h"
#include "scenes/MurrelScene.h"
#include "scenes/OstrelScene.h"
#include "scenes/TutorialBuilding.h"
#include "scenes/ZibbaScene.h"
#include "store/Data.h"
#include "tutorials/GameTutorialAbstract.h"
#include "tutorials/GameTutorialDravik.h"
#include "tutorials/HandTutorial.h"
#include "tutorials/ScriptedGameTutorial.h"
#include "tutorials/TutorialController.h"
#include "tutorials/TutorialScenarioAbstract.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace bv::test
{

namespace
{

// How the player puts a figure on the board; Place turns it into finger input.
enum class Placing
{
    Trace, // the drawing games
    Drag,  // Korvid
    Tap,   // Dravik
};

// What the shared tests need to know of one game. The scenario also gives, through ToString, the
// store key that StartFresh deletes.
struct TutorialCase
{
    const char* scene;
    void (*registerScene)();
    TutorialScenario scenario;
    Placing placing;
};

// The order matters: single tests further down pick their game by index, 0 for Korvid, 1 for
// Zibba, 2 for Dravik and 4 for Lantoro. A row put in between would make them play another game.
const TutorialCase kCases[] = {
    {"Korvid", RegisterKorvidScene, TutorialScenario::KorvidTutorial, Placing::Drag},
    {"Zibba", RegisterZibbaScene, TutorialScenario::ZibbaTutorial, Placing::Trace},
    {"Dravik", RegisterDravikScene, TutorialScenario::DravikTutorial, Placing::Tap},
    {"Ostrel", RegisterOstrelScene, TutorialScenario::OstrelTutorial, Placing::Trace},
    {"Lantoro", RegisterLantoroScene, TutorialScenario::LantoroTutorial, Placing::Trace},
    {"Murrel", RegisterMurrelScene, TutorialScenario::MurrelTutorial, Placing::Trace},
};

// GoogleTest finds this by its name and argument type, and prints the scene's name in failures
// where it would otherwise dump the bytes of the struct.
void PrintTo(const TutorialCase& c, std::ostream* os)
{
    *os << c.scene;
}

constexpr int kTravelFrames = 6;

class GameTutorialFixture : public GameSceneTest
{
protected:
    // The condition handed to StartScene and StepUntil. All three parts must hold in the same
    // frame, so a test does not act on a board that is still moving.
    [[nodiscard]] static bool IsReady() { return IsGameReady() && IsBoardStill() && CellsAtRest(); }

    /// Loads the scene as a player who has not played it yet.
    static void StartFresh(const TutorialCase& c)
    {
        // The key is removed, not set to false, so the store looks as it does before a first play.
        Data::DeleteKey(ToString(c.scenario));
        c.registerScene();
        StartScene(c.scene, IsReady);
    }

    // Asked anew at each use, because the instance becomes null when the tutorial ends; a pointer
    // kept across a placed figure could outlive its object.
    [[nodiscard]] static GameTutorialAbstract* Tutorial()
    {
        return GameTutorialAbstract::instance.Get();
    }

    /// A cell's screen point from where the board put it (hexagons stand apart in odd
    /// columns).
    [[nodiscard]] static Vec2 ScreenOfBoardCell(Vec2Int at)
    {
        // With no such cell on the board, the bare coordinates serve as the position, so a caller
        // gets a screen point either way.
        const GridCell* cell = Grid::instance->GetCell(at.x, at.y);
        return ScreenOf(cell ? cell->transform().Position().XY()
                             : Vec2{static_cast<float>(at.x), static_cast<float>(at.y)});
    }

    /// Drags the current figure so that its blocks land on `cells`, as a finger would.
    static void DragOnto(const std::vector<Vec2Int>& cells)
    {
        Figure* figure = GameController::CurrentFigure.Get();
        ASSERT_NE(figure, nullptr);
        ASSERT_FALSE(figure->Shapes.empty());
        // Only the first of the figure's shapes is tried; the drag does not turn the figure.
        const std::vector<Vec2Int>& points = figure->Shapes.front().m_points;
        // The anchor that lays the shape's points over the cells.
        std::optional<Vec2Int> anchor;
        for (const Vec2Int cell : cells)
        {
            // Each cell in turn is taken as the place of the shape's first point. With points
            // (0,0) and (1,0) and cells (3,0) and (4,0), the cell (3,0) gives the anchor (3,0),
            // and both points land on cells; the cell (4,0) would need (5,0) and is rejected.
            const Vec2Int candidate = cell - points.front();
            const bool covers = std::all_of(
                points.begin(), points.end(),
                [&](Vec2Int p)
                { return std::find(cells.begin(), cells.end(), candidate + p) != cells.end(); });
            if (covers)
                anchor = candidate;
        }
        ASSERT_TRUE(anchor.has_value()) << "the figure's shape does not cover the cells";
        const Vec2 target = PickUpAndTravelTo(*figure, *anchor, kTravelFrames);
        // Let go at the very point where the travel ended, then run one frame so that the release
        // is handled.
        Input::InjectRelease(target);
        StepFrames(1);
    }

    /// Puts the current figure on `cells` the way the game is played.
    static void Place(const TutorialCase& c, const std::vector<Vec2Int>& cells)
    {
        switch (c.placing)
        {
        case Placing::Drag:
            DragOnto(cells);
            break;
        case Placing::Trace:
            TraceWith(cells, ScreenOfBoardCell);
            Lift();
            break;
        // A tap goes through the same two calls as a trace; the kinds differ in the table, not in
        // the input sent.
        case Placing::Tap:
            TraceWith(cells, ScreenOfBoardCell);
            Lift();
            break;
        }
        // Waits for the board to come to rest, so the checks for the next step do not read it in
        // mid-move.
        StepUntil(IsReady, 600);
    }

    /// The target cells of every step, in order.
    [[nodiscard]] static std::vector<std::vector<Vec2Int>> Script()
    {
        // The cells are copied out, so the script stays usable after the tutorial object has gone.
        // A tutorial of neither kind gives an empty script.
        std::vector<std::vector<Vec2Int>> steps;
        GameTutorialAbstract* tutorial = Tutorial();
        if (const auto* scripted = dynamic_cast<ScriptedGameTutorial*>(tutorial))
            for (const std::string& name : scripted->Order())
                steps.push_back(scripted->m_figures.at(name));
        // Dravik's figures are found by step number. Steps count from 1 and the ending step places
        // nothing, so the script has kEndingStep - 1 entries.
        if (dynamic_cast<GameTutorialDravik*>(tutorial))
            for (int step = 1; step < GameTutorialDravik::kEndingStep; ++step)
                steps.push_back(tutorial->m_figures.at(GameTutorialDravik::BlockName(step)));
        return steps;
    }

    // Null as soon as one link is missing: the cell, its marker, or the marker's animator.
    // IsBlinking then answers false, so a false alone does not prove that a marker is there.
    [[nodiscard]] static const Animator* MarkerAnimator(Vec2Int at)
    {
        const GridCell* cell = Grid::instance->GetCell(at.x, at.y);
        const HintEffectSquare* marker = cell ? cell->m_hintEffect.Get() : nullptr;
        return marker ? marker->gameObject().GetComponent<Animator>() : nullptr;
    }
    [[nodiscard]] static bool IsBlinking(Vec2Int at)
    {
        const Animator* animator = MarkerAnimator(at);
        return animator && animator->GetBool("Blink");
    }
    [[nodiscard]] static float MarkerAlpha(Vec2Int at)
    {
        const Animator* animator = MarkerAnimator(at);
        const SpriteRenderer* picture =
            animator ? animator->gameObject().GetComponent<SpriteRenderer>() : nullptr;
        // -1 lies outside the range of an alpha, so a missing picture cannot pass for a
        // transparent one.
        return picture ? picture->color.a : -1.0f;
    }
    [[nodiscard]] static int TutorialTemplatesLeft()
    {
        return static_cast<int>(FigureSpawner::instance->m_tutorialFigures.size());
    }
    // Moves by whole rows along y only; the shape and the order of the cells stay the same.
    [[nodiscard]] static std::vector<Vec2Int> Shifted(const std::vector<Vec2Int>& cells, int rows)
    {
        std::vector<Vec2Int> moved;
        for (const Vec2Int cell : cells)
            moved.push_back({cell.x, cell.y + rows});
        return moved;
    }
};

// Joins the scene helpers with a TutorialCase, so each TEST_P body runs once for every row of the
// table.
class EveryGameTutorialTest : public GameTutorialFixture,
                              public testing::WithParamInterface<TutorialCase>
{
};

// The result becomes part of the test's name, where GoogleTest accepts only letters, digits and
// underscores and wants no duplicates; the scene names meet both.
std::string CaseName(const testing::TestParamInfo<TutorialCase>& info)
{
    return info.param.scene;
}

} // namespace

TEST_P(EveryGameTutorialTest, TheFirstPlayIsTheScriptAndTheSecondIsAGameOfItsOwn)
{
    const TutorialCase& c = GetParam();
    StartFresh(c);
    ASSERT_NE(Tutorial(), nullptr);
    EXPECT_TRUE(Tutorial()->IsActive);
    // Taken before the first figure is placed, since the tutorial that holds these cells is gone
    // by the end of the loop.
    const std::vector<std::vector<Vec2Int>> script = Script();
    ASSERT_FALSE(script.empty());
    const int templates = static_cast<int>(script.size());

    for (size_t step = 0; step < script.size(); ++step)
    {
        SCOPED_TRACE("step " + std::to_string(step + 1));
        ASSERT_NE(Tutorial(), nullptr);
        // CurrentStep counts from 1 and the script from 0, so script[0] belongs to step 1.
        EXPECT_EQ(Tutorial()->CurrentStep, static_cast<int>(step) + 1);
        // Looked at before placing, while the cells of this step are still the ones asked for.
        for (const Vec2Int cell : script[step])
            EXPECT_TRUE(IsBlinking(cell)) << cell.x << "," << cell.y;
        Place(c, script[step]);
    }
    StepFrames(2);
    EXPECT_EQ(GameTutorialAbstract::instance.Get(), nullptr);
    EXPECT_EQ(HandTutorial::instance.Get(), nullptr);
    EXPECT_TRUE(TutorialController::IsTutorialFinished(c.scenario));
    EXPECT_FALSE(GameController::instance->IsTutorialRunning());

    // The next game of the kind deals from the ordinary templates and has no tutorial.
    StartScene(c.scene, IsReady);
    EXPECT_EQ(GameTutorialAbstract::instance.Get(), nullptr);
    // One tutorial template belongs to each step, so a count equal to the script's length means
    // that this game has drawn none of them.
    EXPECT_EQ(TutorialTemplatesLeft(), templates);
    EXPECT_FALSE(GameController::instance->IsTutorialRunning());
}

TEST_P(EveryGameTutorialTest, AFigurePutOffItsTargetCellsIsRefused)
{
    const TutorialCase& c = GetParam();
    StartFresh(c);
    ASSERT_NE(Tutorial(), nullptr);
    const std::vector<Vec2Int> target = Script().front();
    // Kept to show that the refused figure is still the very same object, not a new one dealt in
    // its place.
    const Ref<Figure> before = GameController::CurrentFigure;

    // The same figure, four rows higher: a place the board would take outside the tutorial.
    Place(c, Shifted(target, 4));
    // A refusal must leave nothing behind: no filled cell on the board, no cell still tagged as
    // drawn, the same step and the same figure.
    EXPECT_EQ(BoardAscii().find('#'), std::string::npos) << BoardAscii();
    EXPECT_TRUE(CellsTagged("Drawed").empty());
    EXPECT_EQ(Tutorial()->CurrentStep, 1);
    EXPECT_EQ(GameController::CurrentFigure, before);

    // On its cells it goes in.
    Place(c, target);
    // Placing by the same gesture now works, so it was the position that was refused and not the
    // input.
    ASSERT_NE(Tutorial(), nullptr);
    EXPECT_EQ(Tutorial()->CurrentStep, 2);
}

TEST_P(EveryGameTutorialTest, ASkippedTutorialEndsForGoodAndTheGamePlaysOn)
{
    const TutorialCase& c = GetParam();
    StartFresh(c);
    ASSERT_NE(Tutorial(), nullptr);
    StepFrames(2);
    Button* skip = EventSystem::FindButton(kTutorialSkipButtonName);
    ASSERT_NE(skip, nullptr) << "the skip button shows at the first step";
    TapUi(kTutorialSkipButtonName);
    StepFrames(2);
    EXPECT_EQ(GameTutorialAbstract::instance.Get(), nullptr);
    EXPECT_TRUE(TutorialController::IsTutorialFinished(c.scenario));
    EXPECT_EQ(EventSystem::FindButton(kTutorialSkipButtonName), nullptr);
    EXPECT_FALSE(GameController::instance->IsPause);

    // Started without StartFresh, which would delete the flag that the skip has just stored.
    StartScene(c.scene, IsReady);
    EXPECT_EQ(GameTutorialAbstract::instance.Get(), nullptr);
}

TEST_P(EveryGameTutorialTest, AGameLeftHalfWayStartsItsTutorialAgainFromTheFirstFigure)
{
    const TutorialCase& c = GetParam();
    StartFresh(c);
    ASSERT_NE(Tutorial(), nullptr);
    Place(c, Script().front());
    ASSERT_NE(Tutorial(), nullptr);
    ASSERT_EQ(Tutorial()->CurrentStep, 2);

    // Focus lost and back: the step stays.
    Engine::SendApplicationFocus(false);
    StepFrames(2);
    Engine::SendApplicationFocus(true);
    StepFrames(2);
    ASSERT_NE(Tutorial(), nullptr);
    EXPECT_EQ(Tutorial()->CurrentStep, 2);

    // Left: nothing is stored, and the next game starts the script over.
    StartScene(c.scene, IsReady);
    // StartScene leaves the store as it is, so a flag wrongly written by the unfinished game would
    // be seen here; StartFresh would have wiped it.
    EXPECT_FALSE(TutorialController::IsTutorialFinished(c.scenario));
    ASSERT_NE(Tutorial(), nullptr);
    EXPECT_EQ(Tutorial()->CurrentStep, 1);
    EXPECT_EQ(BoardAscii().find('#'), std::string::npos) << BoardAscii();
}

// Six games times four TEST_P bodies make 24 tests, with names ending in the scene, such as
// "/Korvid".
INSTANTIATE_TEST_SUITE_P(EveryGame, EveryGameTutorialTest, testing::ValuesIn(kCases), CaseName);

TEST_F(GameTutorialFixture, LettingGoHalfWayShowsTheSameStepAgain)
{
    const TutorialCase& zibba = kCases[1];
    StartFresh(zibba);
    ASSERT_NE(Tutorial(), nullptr);
    const std::vector<Vec2Int> target = Script().front();
    HandTutorial* hand = HandTutorial::instance.Get();
    ASSERT_NE(hand, nullptr);
    EXPECT_TRUE(hand->IsMoving());

    // Only the first two cells, with the finger still down: TraceWith does not lift, so the hand
    // can be checked in the middle of the gesture.
    TraceWith({target[0], target[1]}, ScreenOfBoardCell);
    EXPECT_FALSE(hand->IsMoving()) << "the hand gets out of the finger's way";
    EXPECT_LE(hand->Alpha(), 0.0f);
    Lift();
    StepFrames(2);
    // An unfinished figure neither advances the step nor ends the tutorial, and all the target
    // cells ask for it again.
    EXPECT_EQ(Tutorial()->CurrentStep, 1);
    EXPECT_TRUE(hand->IsMoving()) << "the hand shows the figure again";
    for (const Vec2Int cell : target)
        EXPECT_TRUE(IsBlinking(cell));
}

TEST_F(GameTutorialFixture, DraviksEarlierCellsKeepTheirPictureButStopBlinking)
{
    const TutorialCase& dravik = kCases[2];
    StartFresh(dravik);
    ASSERT_NE(Tutorial(), nullptr);
    const std::vector<std::vector<Vec2Int>> script = Script();
    for (int step = 0; step < 3; ++step)
        Place(dravik, script[static_cast<size_t>(step)]);
    // Half a second of frames for the marker animations to settle before their alpha is read.
    StepFrames(30);
    ASSERT_NE(Tutorial(), nullptr);
    // Three figures placed from step 1 lead to step 4, whose cells are script[3].
    EXPECT_EQ(Tutorial()->CurrentStep, 4);
    for (int step = 0; step < 3; ++step)
    {
        const Vec2Int cell = script[static_cast<size_t>(step)].front();
        EXPECT_FALSE(IsBlinking(cell)) << "step " << step + 1;
        // Full alpha shows that the marker is still there and visible, which the false from
        // IsBlinking leaves open.
        EXPECT_FLOAT_EQ(MarkerAlpha(cell), 1.0f) << "step " << step + 1;
    }
    EXPECT_TRUE(IsBlinking(script[3].front()));
}

TEST_F(GameTutorialFixture, TheTaskTimerStandsStillUntilTheTutorialIsOver)
{
    const std::vector<Task>& tasks = Balance::Instance().GetTasksListFor("Korvid");
    ASSERT_FALSE(tasks.empty());
    Task task = tasks.front();
    task.timer = 40;
    task.IsTimer = true;
    // The task is set before the scene loads, so that the game starts with its time limit.
    TaskObject::Instance().InitTask(task);
    StartFresh(kCases[0]);
    ASSERT_NE(Tutorial(), nullptr);
    const int atStart = GameTimer::TimeLeft;
    // A timer already at 0 could not fall, and the last check of this test would then mean
    // nothing.
    ASSERT_GT(atStart, 0);
    StepSeconds(4.0);
    EXPECT_EQ(GameTimer::TimeLeft, atStart);

    TapUi(kTutorialSkipButtonName);
    StepSeconds(3.5);
    // Only a fall is asked for, not an exact number, so it does not matter in which frame the
    // clock starts again.
    EXPECT_LT(GameTimer::TimeLeft, atStart);
}

} // namespace bv::test

namespace bv::test
{

TEST_F(GameTutorialFixture, TheFirstTaskGameShowsTheTaskBarOnceAndAFreeGameNever)
{
    // With Korvid's own tutorial marked as finished, the SeeTask scenario is the only one of the
    // two left to show.
    TutorialController::FinishTutorial(TutorialScenario::KorvidTutorial);
    Data::DeleteKey(ToString(TutorialScenario::SeeTask));
    RegisterKorvidScene();

    // A free game: nothing to show.
    StartScene("Korvid", IsReady);
    EXPECT_FALSE(TutorialController::Instance().IsScenarioRunning());
    EXPECT_FALSE(GameController::instance->IsPause);

    const std::vector<Task>& tasks = Balance::Instance().GetTasksListFor("Korvid");
    ASSERT_FALSE(tasks.empty());
    Task task = tasks.front();
    task.timer = 40;
    task.IsTimer = true;
    TaskObject::Instance().InitTask(task);
    SceneManager::LoadScene("Korvid");
    // A fixed second of frames instead of a wait for IsReady, because the game is expected to
    // stand paused here with the scenario open.
    StepFrames(60);
    ASSERT_TRUE(TutorialController::Instance().IsScenarioRunning());
    EXPECT_EQ(TutorialController::Instance().CurrScenario()->MyScenario(),
              TutorialScenario::SeeTask);
    EXPECT_TRUE(GameController::instance->IsPause) << "the game waits for the word on its task";
    const int timeLeft = GameTimer::TimeLeft;
    // Three seconds of game time pass for the engine, yet the task's clock must not move during
    // the pause.
    StepSeconds(3.0);
    EXPECT_EQ(GameTimer::TimeLeft, timeLeft);

    TapUi("btn_tutorialNext");
    StepUntil(IsReady, 120);
    EXPECT_FALSE(TutorialController::Instance().IsScenarioRunning());
    // The flag is stored once the message is answered, and the last start of this test depends on
    // it.
    EXPECT_TRUE(TutorialController::IsTutorialFinished(TutorialScenario::SeeTask));
    EXPECT_FALSE(GameController::instance->IsPause);

    StartScene("Korvid", IsReady);
    EXPECT_FALSE(TutorialController::Instance().IsScenarioRunning()) << "shown once";
}

} // namespace bv::test

namespace bv::test
{

TEST_F(GameTutorialFixture, DuringTheTutorialTheWayOutWaitsAndAfterItIsBack)
{
    StartFresh(kCases[0]);
    ASSERT_NE(Tutorial(), nullptr);
    StepFrames(2);
    // Checked with the tutorial already two frames in, so a button that appears only after loading
    // would be found too.
    EXPECT_EQ(EventSystem::FindButton("btn_exitGame"), nullptr) << "no exit in the tutorial";

    // The back key opens no exit dialog.
    Input::InjectKey(Key::Back);
    StepFrames(2);
    EXPECT_FALSE(DlgAbstract::IsAnyDlgOpen());

    TapUi(kTutorialSkipButtonName);
    StepFrames(2);
    EXPECT_NE(EventSystem::FindButton("btn_exitGame"), nullptr) << "the way out is back";
    Input::InjectKey(Key::Back);
    // More frames than in the check during the tutorial, which gives the dialog time to open.
    StepFrames(30);
    EXPECT_TRUE(DlgAbstract::IsAnyDlgOpen()) << "the back key asks whether to leave";
}

} // namespace bv::test

namespace bv::test
{

TEST_F(GameTutorialFixture, ADamagedFlagPlaysTheTutorialAgain)
{
    const TutorialCase& lantoro = kCases[4];
    // The key exists but holds a text that does not read as a finished flag, so the tutorial must
    // count as not yet played. StartFresh is not used, since it would delete this text.
    Data::SetString("done", ToString(lantoro.scenario));
    lantoro.registerScene();
    StartScene(lantoro.scene, IsReady);
    ASSERT_NE(Tutorial(), nullptr);
    EXPECT_TRUE(Tutorial()->IsActive);
    EXPECT_EQ(Tutorial()->CurrentStep, 1);
    EXPECT_TRUE(GameController::instance->IsTutorialRunning());
}

} // namespace bv::test
