#pragma once
// The numbers of the running game (score, the game's record when it started, rows removed)
// and the lifetime totals. The running game's numbers live in memory only, in their encoded
// form, so that a memory editor finds no plain score; the totals are plain store integers.
//
// While enabled it listens to the board's removed rows, the end of a game, opened features
// and added games. The game scene calls Init(gameID) before play and the boards set
// CurrScore after each scoring move.
#include "foundation/SingletonComponent.h"

#include <string>

namespace bv
{

struct Feature;
struct Game;

class GameStatistics : public SingletonComponent<GameStatistics>
{
public:
    void InitData() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Starts a game: current game = gameID, score and rows 0, the record as it stands now.
    void Init(int gameID);

    [[nodiscard]] int CurrentGameID() const { return m_currentGameID; }
    [[nodiscard]] int CurrScore() const;
    /// Stores the score of the running game and raises EventManager::ChangeScoreEvent.
    void SetCurrScore(int score);
    /// The running game's record as it was when the game started.
    [[nodiscard]] int CurrGameRecord() const;
    [[nodiscard]] int CurrentDeletedRowsCount() const;

    // Lifetime totals (store keys in the comments).
    [[nodiscard]] static int TotalGamesPlayedCount();    // "TotalGamesCount"
    [[nodiscard]] static int BestScore();                // "BestScore"
    [[nodiscard]] static int TotalCompletedTasksCount(); // "TotalCompletedTasks"
    [[nodiscard]] static int TotalOpenedFeaturesCount(); // "TotalOpenedFeatures"
    [[nodiscard]] static int TotalOpenedGamesCount();    // "TotalOpenedGames"

    /// An int stored under the game id followed by the key ("1GameRecord").
    static void SaveGameData(int gameID, const std::string& key, int value);
    [[nodiscard]] static int GetGameData(int gameID, const std::string& key);
    /// The sum of the records of the games the player owns.
    [[nodiscard]] static int GetTotalBestScores();

    // Event handlers.
    void OnDeletRows(int count);
    /// Counts the game (and the completed task when it was not lost) and raises the records.
    void OnGameEnd(bool isGameOver);
    void OnOpenFeature(const Feature& feature);
    void OnGameAdded(const Game& game);

private:
    void SetCurrGameRecord(int record);
    void SetCurrentDeletedRowsCount(int count);

    int m_currentGameID = 0;
    std::string m_currScoreStr;
    std::string m_currGameRecordStr;
    std::string m_currDeletedRowsCountStr;
    bool m_subscribed = false;
};

} // namespace bv
