// The game in progress as the store keeps it: a settled move writes it, the next start of the
// same game (same task) puts the board, the figures, the numbers, the timer and the aids
// back; its end and the exit dialog delete it; a record that is damaged, from another
// version, for another board or another task gives one log line and a fresh game.
#include "games/korvid/KorvidSceneFixture.h"

#include "core/FigureSpawner.h"
#include "core/GameAidsStarter.h"
#include "core/GameController.h"
#include "core/GameInProgress.h"
#include "core/GameTimer.h"
#include "core/Grid.h"
#include "core/UseFeatureBtnAbstract.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "hud/DlgExitGame.h"
#include "hud/GameUIController.h"
#include "progression/GameStatistics.h"
#include "progression/TaskObject.h"
#include "store/Data.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bv::test
{
namespace
{

const std::string kKey = GameInProgress::KeyFor(1);

/// What a player would see come back.
struct Shown
{
    std::string board;
    std::string current;
    std::string next;
    int score = 0;
    int lines = 0;
    int combo = 0;
    int timeLeft = -1;
    int progress = 0;
    std::map<std::string, int> aids;
    bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Shown& s)
{
    out << s.board << " current " << s.current << " next " << s.next << " score " << s.score
        << " lines " << s.lines << " combo " << s.combo << " timer " << s.timeLeft << " progress "
        << s.progress << " aids";
    for (const auto& [name, uses] : s.aids)
        out << ' ' << name << '=' << uses;
    return out;
}

class GameInProgressTest : public KorvidSceneTest
{
protected:
    static Task TimedRowsTask()
    {
        Task task;
        task.id = 4242;
        task.nameKey = "task_type_1";
        task.taskLevel = 1;
        task.taskType = 1;
        task.gameID = 1;
        task.TaskValue = 50;
        task.timer = 120;
        task.IsTimer = true;
        return task;
    }

    /// Loads Korvid again, as the next start of the game does, and waits until it plays.
    static void Restart()
    {
        SceneManager::LoadScene("Korvid");
        StepFrames(1);
        WaitUntilReady();
        StepFrames(2); // the aids are set up after the start
        ASSERT_TRUE(IsReady());
    }

    /// The current figure on its first free place, through the board's move; then settled.
    static void PlaceCurrent()
    {
        Figure* figure = GameController::CurrentFigure.Get();
        ASSERT_NE(figure, nullptr);
        const std::vector<Vec2> place = figure->GetAvaliablePlaceOnGrid();
        ASSERT_FALSE(place.empty());
        Grid::instance->PlayerMove(place);
        WaitUntilReady();
        StepFrames(2);
    }

    static Shown Read()
    {
        Shown s;
        s.board = BoardAscii();
        s.current =
            GameController::CurrentFigure ? GameController::CurrentFigure->gameObject().Name() : "";
        s.next = GameController::NextFigure ? GameController::NextFigure->gameObject().Name() : "";
        s.score = GameController::CurrScore();
        s.lines = GameStatistics::Instance().CurrentDeletedRowsCount();
        s.combo = GameController::instance->ComboCounter;
        s.timeLeft = GameTimer::instance.IsValid() ? GameTimer::TimeLeft : -1;
        s.progress = TaskObject::Instance().GetProgress();
        for (const auto& button : GameAidsStarter::instance->m_featureButtons)
            s.aids[std::string(button->FeatureName())] = button->FeatureCounter;
        return s;
    }

    /// A settled game with filled cells, points, lines, a combo and used aids, written.
    static Shown PlaySomeMoves()
    {
        SetBoard("........\n"
                 "........\n"
                 "........\n"
                 "........\n"
                 "........\n"
                 "........\n"
                 "........\n"
                 "........\n"
                 "........\n"
                 "##.....#\n");
        PlaceCurrent();
        PlaceCurrent();
        GameController::AddScore(500);
        GameStatistics::Instance().OnDeletRows(3);
        GameController::instance->ComboCounter = 1;
        for (const auto& button : GameAidsStarter::instance->m_featureButtons)
            button->SetUsesLeft(button->FeatureCounter + 2);
        if (TaskType* type = TaskObject::Instance().GetTaskType())
            type->SetProgress(7);
        PlaceCurrent();
        return Read();
    }
};

TEST_F(GameInProgressTest, TheNextStartPutsTheWholeGameBack)
{
    for (const bool timed : {false, true})
    {
        SCOPED_TRACE(timed ? "a timed task" : "a free game");
        if (timed)
        {
            TaskObject::Instance().InitTask(TimedRowsTask());
            Restart();
            StepFrames(3 * 60); // three seconds off the clock
            ASSERT_LT(GameTimer::TimeLeft, 120);
        }
        const Shown before = PlaySomeMoves();
        ASSERT_TRUE(Data::ContainsKey(kKey));
        ASSERT_NE(before.board.find('#'), std::string::npos);
        ASSERT_GT(before.score, 500);

        Restart();
        const Shown after = Read();
        EXPECT_EQ(after, before);
        // It goes on from there: the next move scores on top.
        PlaceCurrent();
        EXPECT_GT(GameController::CurrScore(), before.score);
        if (timed)
        {
            EXPECT_TRUE(GameTimer::instance->IsRunning());
        }
        GameController::instance->GameOverOrWin(true);
    }
}

TEST_F(GameInProgressTest, TheEndOfTheGameAndTheExitDialogDeleteIt)
{
    const std::vector<std::pair<const char*, std::function<void()>>> endings = {
        {"game over", [] { GameController::instance->GameOverOrWin(true); }},
        {"task won", [] { GameController::instance->GameOverOrWin(false); }},
        {"exit dialog",
         []
         {
             DlgExitGame* dialog = GameUIController::instance->m_exitGameDlg.Get();
             ASSERT_NE(dialog, nullptr);
             dialog->OpenDlg();
             dialog->ExitGame();
         }},
    };
    for (const auto& [name, end] : endings)
    {
        SCOPED_TRACE(name);
        Restart();
        PlaceCurrent();
        ASSERT_TRUE(Data::ContainsKey(kKey));
        end();
        StepFrames(5);
        EXPECT_FALSE(Data::ContainsKey(kKey));
        // Nothing brings it back: the next start is a fresh game.
        Restart();
        EXPECT_EQ(BoardAscii().find('#'), std::string::npos) << BoardAscii();
        EXPECT_EQ(GameController::CurrScore(), 0);
    }
}

TEST_F(GameInProgressTest, AnUnusableRecordGivesOneLogLineAndAFreshGame)
{
    PlaceCurrent();
    const std::optional<Json> good = ParseJson(Data::GetString(kKey));
    ASSERT_TRUE(good.has_value());

    using Change = std::function<std::string(Json)>;
    auto with = [](const char* member, Json value) -> Change
    {
        return [member, value](Json record)
        {
            record[member] = value;
            return DumpJson(record);
        };
    };
    const std::vector<std::pair<const char*, Change>> cases = {
        {"not JSON", [](const Json&) { return std::string("{\"version\": 1, \"board"); }},
        {"cut short", [](const Json& r) { return DumpJson(r).substr(0, DumpJson(r).size() / 2); }},
        {"not a record", [](const Json&) { return std::string("[1, 2, 3]"); }},
        {"an older version", with("version", 0)},
        {"a newer version", with("version", GameInProgress::kVersion + 1)},
        {"another board size", with("columns", 9)},
        {"another board height", with("rows", 12)},
        {"another game", with("game", 2)},
        {"another task", with("task", 777)},
        {"too few cells", with("states", "0101")},
        {"a cell in no state", with("states", std::string(80, '7'))},
        {"a half-traced cell", with("states", std::string(80, '2'))},
        {"an unknown picture",
         [](Json r)
         {
             r["states"] = std::string(80, '1');
             r["pictures"] = Json(std::vector<std::string>(80, "no such picture"));
             return DumpJson(r);
         }},
        {"an unknown figure", with("current", Json{{"name", "Figure_Nothing"}, {"gold", false}})},
        {"an empty slot", with("next", nullptr)},
        {"a negative score", with("score", -5)},
        {"a score as text", with("score", "lots")},
        {"a timer without a timed task", with("timeLeft", 30)},
        {"a combo past the game's", with("combo", 99)},
        {"aids as a list", with("aids", Json::array())},
    };
    for (const auto& [name, change] : cases)
    {
        SCOPED_TRACE(name);
        Data::SetString(change(*good), kKey);
        (void)Log::TakeRecent();
        Restart();
        std::vector<std::string> told;
        for (const std::string& line : Log::TakeRecent())
            if (line.find("Game in progress") != std::string::npos)
                told.push_back(line);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find("a new game starts"), std::string::npos) << told[0];
        // A fresh, whole game: an empty board, no points, both slots dealt, the record gone.
        EXPECT_EQ(BoardAscii().find('#'), std::string::npos) << BoardAscii();
        EXPECT_EQ(GameController::CurrScore(), 0);
        EXPECT_TRUE(GameController::CurrentFigure.IsValid());
        EXPECT_TRUE(GameController::NextFigure.IsValid());
        EXPECT_FALSE(Data::ContainsKey(kKey));
    }
}

} // namespace
} // namespace bv::test
