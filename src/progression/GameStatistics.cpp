/*
 * Tracks the running game's score, removed rows and starting record, and adds finished games,
 * opened features and added games to the stored totals. Init resets the running numbers,
 * SetCurrScore and the row event update them during play, and OnGameEnd compares the final score
 * with the records. Init must therefore come before play, and the last score must be set before
 * the end event arrives. Handlers run only between OnEnable and OnDisable.
 */
#include "progression/GameStatistics.h"

#include "foundation/BoardEvents.h"
#include "foundation/EventManager.h"
#include "progression/Record.h"
#include "progression/User.h"
#include "store/B64X.h"
#include "store/Data.h"

namespace bv
{

namespace
{

// These strings name the stored values, so renaming one would leave the total saved under the old
// name unread.
constexpr const char* kTotalGamesKey = "TotalGamesCount";
constexpr const char* kBestScoreKey = "BestScore";
constexpr const char* kCompletedTasksKey = "TotalCompletedTasks";
constexpr const char* kOpenedFeaturesKey = "TotalOpenedFeatures";
constexpr const char* kOpenedGamesKey = "TotalOpenedGames";
// Only the end of a key: GetGameData puts the game id in front, giving "3GameRecord" for game 3.
constexpr const char* kGameRecordKey = "GameRecord";

/// The lifetime totals are counters: they go in the store's batch with the move's others.
void AddToTotal(const char* key, int amount)
{
    Data::SetCounter(Data::GetInt(key) + amount, key);
}

} // namespace

void GameStatistics::InitData()
{
    SingletonComponent::InitData();
    // Encoded zeros, so that reads before the first game give 0 without a decoding warning.
    if (m_currScoreStr.empty())
        Init(0);
}

void GameStatistics::OnEnable()
{
    // Without this guard a second call could subscribe the handlers twice, and one finished game
    // would count as two.
    if (m_subscribed)
        return;
    m_subscribed = true;
    GridEvents::DeleteRowsEvent.Subscribe(this, &GameStatistics::OnDeletRows);
    GameControllerEvents::EndOfGameEvent.Subscribe(this, &GameStatistics::OnGameEnd);
    EventManager::NewFeatureHasBeenOpenedEvent.Subscribe(this, &GameStatistics::OnOpenFeature);
    EventManager::GameHasBeenAddedEvent.Subscribe(this, &GameStatistics::OnGameAdded);
}

void GameStatistics::OnDisable()
{
    if (!m_subscribed)
        return;
    m_subscribed = false;
    GridEvents::DeleteRowsEvent.Unsubscribe(this, &GameStatistics::OnDeletRows);
    GameControllerEvents::EndOfGameEvent.Unsubscribe(this, &GameStatistics::OnGameEnd);
    EventManager::NewFeatureHasBeenOpenedEvent.Unsubscribe(this, &GameStatistics::OnOpenFeature);
    EventManager::GameHasBeenAddedEvent.Unsubscribe(this, &GameStatistics::OnGameAdded);
}

void GameStatistics::Init(int gameID)
{
    m_currentGameID = gameID;
    // Encoded directly instead of through SetCurrScore, so starting a game raises no
    // ChangeScoreEvent.
    m_currScoreStr = B64X::EncodeFrom(0);
    SetCurrentDeletedRowsCount(0);
    // Id 0 stands for no game, so no record is looked up and the starting record is 0.
    SetCurrGameRecord(gameID > 0 ? Record(gameID).RecordValue() : 0);
}

int GameStatistics::CurrScore() const
{
    return B64X::DecodeToInt(m_currScoreStr);
}

void GameStatistics::SetCurrScore(int score)
{
    // Stored before the event, so a listener that calls CurrScore already gets the new score.
    m_currScoreStr = B64X::EncodeFrom(score);
    EventManager::ChangeScoreEvent.SafeInvoke(score);
}

int GameStatistics::CurrGameRecord() const
{
    return B64X::DecodeToInt(m_currGameRecordStr);
}

void GameStatistics::SetCurrGameRecord(int record)
{
    m_currGameRecordStr = B64X::EncodeFrom(record);
}

int GameStatistics::CurrentDeletedRowsCount() const
{
    return B64X::DecodeToInt(m_currDeletedRowsCountStr);
}

void GameStatistics::SetCurrentDeletedRowsCount(int count)
{
    m_currDeletedRowsCountStr = B64X::EncodeFrom(count);
}

int GameStatistics::TotalGamesPlayedCount()
{
    return Data::GetInt(kTotalGamesKey);
}

int GameStatistics::BestScore()
{
    return Data::GetInt(kBestScoreKey);
}

int GameStatistics::TotalCompletedTasksCount()
{
    return Data::GetInt(kCompletedTasksKey);
}

int GameStatistics::TotalOpenedFeaturesCount()
{
    return Data::GetInt(kOpenedFeaturesKey);
}

int GameStatistics::TotalOpenedGamesCount()
{
    return Data::GetInt(kOpenedGamesKey);
}

void GameStatistics::SaveGameData(int gameID, const std::string& key, int value)
{
    Data::SetInt(value, std::to_string(gameID) + key);
}

int GameStatistics::GetGameData(int gameID, const std::string& key)
{
    return Data::GetInt(std::to_string(gameID) + key);
}

int GameStatistics::GetTotalBestScores()
{
    int total = 0;
    // Only owned games are summed, so a value stored for another game adds nothing.
    for (const Game& game : User::ActiveGames())
        total += GetGameData(game.id, kGameRecordKey);
    return total;
}

void GameStatistics::OnDeletRows(int count)
{
    SetCurrentDeletedRowsCount(CurrentDeletedRowsCount() + count);
}

void GameStatistics::OnGameEnd(bool isGameOver)
{
    AddToTotal(kTotalGamesKey, 1);
    if (!isGameOver)
        AddToTotal(kCompletedTasksKey, 1);
    const int score = CurrScore();
    // The comparison uses the record from the start of the game: with a record of 500, a score of
    // 500 writes nothing and 501 replaces it. CurrGameRecord keeps the old value until the next
    // Init.
    if (score > CurrGameRecord() && m_currentGameID > 0)
        Record(m_currentGameID).SetRecordValue(score);
    // The best score spans all games, so it is tested separately from the game's own record.
    if (score > BestScore())
        Data::SetCounter(score, kBestScoreKey);
}

void GameStatistics::OnOpenFeature(const Feature& /*feature*/)
{
    AddToTotal(kOpenedFeaturesKey, 1);
}

void GameStatistics::OnGameAdded(const Game& /*game*/)
{
    AddToTotal(kOpenedGamesKey, 1);
}

} // namespace bv
