/*
 * Checks how the numbers of a running game become stored totals and records. Init picks the game
 * and clears its score and row count, events from the board and the game controller feed the
 * statistics, and the end of a game writes the totals, the game's record and the best score to
 * Data. Record objects read and write that same stored state, so the profile, the game and the
 * statistics agree without passing values around. The last tests follow a record further, into the
 * SQLite file and out to the records service.
 */
#include "ProfileFixture.h"
#include "foundation/RunState.h"

#include "core/GameController.h"
#include "core/Grid.h"
#include "engine/KeyValueStore.h"
#include "engine/services/TempDir.h"
#include "foundation/EventManager.h"
#include "progression/GameOperations.h"
#include "progression/GameStatistics.h"
#include "progression/Record.h"
#include "progression/User.h"
#include "store/Data.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace bv::test
{
namespace
{

using GameStatisticsTest = ProfileTest;

TEST_F(GameStatisticsTest, EndOfGameCountsAndRaisesTheRecord)
{
    struct Case
    {
        const char* name;
        bool isGameOver;
        int oldRecord;
        int oldBest;
        int score;
        int record;
        bool newRecord;
        int best;
    };
    // The record of the game and the best score overall are raised separately. A score of 600
    // beats the record of 500 but not the best of 800, while 450 beats a best of 400 but not the
    // record of 500. A score equal to the record is not a new one.
    const Case cases[] = {
        {"task completed above the record", false, 500, 800, 900, 900, true, 900},
        {"score equal to the record", true, 500, 800, 500, 500, false, 800},
        {"first score of a game never played", true, 0, 0, 120, 120, true, 120},
        {"record of the game, not the best overall", true, 500, 800, 600, 600, true, 800},
        {"best overall without a record", false, 500, 400, 450, 500, false, 450},
        {"lost below the record", true, 500, 800, 20, 500, false, 800},
    };
    GameStatistics& statistics = GameStatistics::Instance();
    for (const Case& c : cases)
    {
        // Emptying the store makes each case independent. The old values are then written before
        // Init, because the record it reports is checked right after.
        Data::DeleteAllData();
        Record record(1);
        Data::SetInt(c.oldRecord, record.RecordKey());
        Data::SetInt(c.oldBest, "BestScore");
        // Each ending adds one game, giving 5. The completed tasks go from 2 to 3 only when the
        // event carries false, meaning that the game was not lost.
        Data::SetInt(4, "TotalGamesCount");
        Data::SetInt(2, "TotalCompletedTasks");

        statistics.Init(1);
        EXPECT_EQ(statistics.CurrGameRecord(), c.oldRecord) << c.name;
        EXPECT_EQ(statistics.CurrScore(), 0) << c.name;
        statistics.SetCurrScore(c.score);
        GameController::EndOfGameEvent.SafeInvoke(c.isGameOver);

        EXPECT_EQ(GameStatistics::TotalGamesPlayedCount(), 5) << c.name;
        EXPECT_EQ(GameStatistics::TotalCompletedTasksCount(), c.isGameOver ? 2 : 3) << c.name;
        // This object was made before the game ended and still shows the new record, since it
        // reads the stored value.
        EXPECT_EQ(record.RecordValue(), c.record) << c.name;
        EXPECT_EQ(record.IsNewRecord(), c.newRecord) << c.name;
        EXPECT_EQ(GameStatistics::GetGameData(1, "GameRecord"), c.record) << c.name;
        EXPECT_EQ(GameStatistics::BestScore(), c.best) << c.name;
    }
}

TEST_F(GameStatisticsTest, RunningGameNumbersComeFromTheBoardAndStartOverEachGame)
{
    GameStatistics& statistics = GameStatistics::Instance();
    EventRecorder<int> scores(EventManager::ChangeScoreEvent);
    statistics.Init(2);
    // The row counts add up to 2 + 0 + 3 = 5, whereas each SetCurrScore call replaces the score,
    // so 140 and then 260 gives 260.
    Grid::DeleteRowsEvent.SafeInvoke(2);
    Grid::DeleteRowsEvent.SafeInvoke(0);
    Grid::DeleteRowsEvent.SafeInvoke(3);
    statistics.SetCurrScore(140);
    statistics.SetCurrScore(260);
    EXPECT_EQ(statistics.CurrentGameID(), 2);
    EXPECT_EQ(statistics.CurrentDeletedRowsCount(), 5);
    EXPECT_EQ(statistics.CurrScore(), 260);
    ASSERT_EQ(scores.calls.size(), 2u);
    EXPECT_EQ(std::get<0>(scores.calls[1]), 260);

    // A lost game still saves its record, so the next Init of the same game starts with a record
    // of 260 and a score of 0.
    GameController::EndOfGameEvent.SafeInvoke(true);
    statistics.Init(2);
    EXPECT_EQ(statistics.CurrentDeletedRowsCount(), 0);
    EXPECT_EQ(statistics.CurrScore(), 0);
    EXPECT_EQ(statistics.CurrGameRecord(), 260);
}

TEST_F(GameStatisticsTest, NothingIsCountedWhileDisabled)
{
    GameStatistics& statistics = GameStatistics::Instance();
    statistics.Init(1);
    statistics.SetEnabled(false);
    Grid::DeleteRowsEvent.SafeInvoke(4);
    GameController::EndOfGameEvent.SafeInvoke(false);
    EXPECT_EQ(statistics.CurrentDeletedRowsCount(), 0);
    EXPECT_EQ(GameStatistics::TotalGamesPlayedCount(), 0);
    // Counting resumes without a new Init, and the rows deleted while disabled are not made up
    // for: the count is 4, not 8. The statistics are a shared instance, so this also leaves them
    // enabled.
    statistics.SetEnabled(true);
    Grid::DeleteRowsEvent.SafeInvoke(4);
    EXPECT_EQ(statistics.CurrentDeletedRowsCount(), 4);
}

TEST_F(GameStatisticsTest, TotalBestScoresCountOnlyOwnedGames)
{
    User& user = User::Instance();
    ASSERT_TRUE(user.HasGame(1));
    ASSERT_TRUE(user.HasGame(2));
    ASSERT_FALSE(user.HasGame(6));
    GameStatistics::SaveGameData(1, "GameRecord", 300);
    GameStatistics::SaveGameData(2, "GameRecord", 45);
    // Game 6 is not owned, so its 9000 stays out of the sum even though it is stored: 300 + 45 =
    // 345.
    GameStatistics::SaveGameData(6, "GameRecord", 9000);
    EXPECT_EQ(Data::GetInt("1GameRecord"), 300);
    EXPECT_EQ(GameStatistics::GetTotalBestScores(), 345);
}

TEST_F(GameStatisticsTest, RecordsOfTheProfileAndOfTheGameAgree)
{
    User& user = User::Instance();
    Record* mine = user.GetRecordByGameId(3);
    ASSERT_TRUE(mine);
    EXPECT_FALSE(user.GetRecordByGameId(7));
    mine->SetRecordValue(77);
    EXPECT_TRUE(mine->IsNewRecord());
    EXPECT_EQ(Data::GetInt("3newRecord"), 1);
    // This is a separate object for the same game. It sees the flag change made through the other
    // one below, because the flag lives in Data under the game's id.
    const Record fromGame = GetGameRecord(*Balance::Instance().FindGame(3));
    EXPECT_EQ(fromGame.RecordValue(), 77);
    EXPECT_TRUE(fromGame.IsNewRecord());
    mine->SetIsNewRecord(false);
    EXPECT_FALSE(fromGame.IsNewRecord());
}

TEST_F(GameStatisticsTest, ANewRecordIsInTheFileWithItsFlagWhenTheSetReturns)
{
    test::TempDir dir;
    const std::filesystem::path file = dir.Path() / KeyValueStore::kFileName;
    std::unique_ptr<SqliteKeyValueStore> store = SqliteKeyValueStore::Open(file);
    ASSERT_TRUE(store);
    KeyValueStore::Install(std::move(store));

    // One call has to store both the value and the new-record flag, so that a reader of the file
    // finds the two together.
    Record(4).SetRecordValue(1500);
    // Read by another connection while this one still holds the store: only what was
    // committed is there.
    const auto rows = SqliteKeyValueStore::ReadRows(file);
    ASSERT_TRUE(rows);
    const auto value = rows->find("4GameRecord");
    const auto flag = rows->find("4newRecord");
    ASSERT_NE(value, rows->end());
    ASSERT_NE(flag, rows->end());
    EXPECT_EQ(std::get<int>(value->second), 1500);
    EXPECT_EQ(std::get<int>(flag->second), 1);
    // A batch left open would hold back later writes from the file.
    EXPECT_FALSE(KeyValueStore::Current().HasOpenBatch());
}

TEST_F(GameStatisticsTest, SubmittingARecordReportsItAndHandsItToTheService)
{
    Record record(4);
    record.SetRecordValue(1500);
    EventRecorder<const Record&> posted(Record::PostRecordEvent);
    int sentGame = 0;
    int sentValue = 0;
    bool calledBack = false;
    RunState::Current().records.storeRecord =
        [&](const Record& sent, RecordsService::SubmitCallback callback)
    {
        sentGame = sent.GameID;
        sentValue = sent.RecordValue();
        callback(nullptr);
    };
    record.Submit([&](const std::shared_ptr<WebRequest>&) { calledBack = true; });
    RunState::Current().records.storeRecord = {};

    ASSERT_EQ(posted.calls.size(), 1u);
    EXPECT_EQ(std::get<0>(posted.calls[0]).GameID, 4);
    EXPECT_EQ(sentGame, 4);
    EXPECT_EQ(sentValue, 1500);
    EXPECT_TRUE(calledBack);

    // This callback would set the flag back to false, so a flag that is still true shows that it
    // was not called. Without a service, Submit only leaves a log line.
    record.Submit([&](const std::shared_ptr<WebRequest>&) { calledBack = false; });
    EXPECT_TRUE(calledBack) << "called back without a service";
    EXPECT_TRUE(LogHas("no records service"));
}

} // namespace
} // namespace bv::test
