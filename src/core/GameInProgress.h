#pragma once
// A game in progress outlives the window being closed and the program being killed. After
// every change that has settled (a move, a hold switch, a skip, a roll-back, a second of the
// task's timer) the board, the three slots, the score, the combo, the removed lines, the
// timer, the task's progress in this game and the aids' uses left are written to the store
// as one versioned record under the game's key, in the store's batch (durable with its commit
// at the end of the next move, or at most KeyValueStore::kBatchFrames frames on). The next start of
// the same game (for the same task, or free again) puts it all back. The end of the game and
// leaving it through the exit dialog delete the record. A record that is damaged, from another
// version, for another board size or for another task gives one log line and a fresh game.
//
// One per game scene, on the controller's object; the start sequence calls Restore.
#include "engine/Component.h"
#include "engine/Ref.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace bv
{

class GameInProgress : public Behaviour<GameInProgress>
{
public:
    /// The record's layout; a record of any other version is not read.
    static constexpr int kVersion = 1;
    /// The scene's saver.
    static inline Ref<GameInProgress> instance;

    /// Store key of a game's record: "GameInProgress_" followed by the game's id.
    [[nodiscard]] static std::string KeyFor(int gameId);

    /// Puts the stored game of the running scene back once its board is built and the first
    /// figures are dealt; false when there is none to put back (an unusable record is logged
    /// once and deleted, and the fresh game goes on).
    bool Restore();
    /// Writes the running game now when it has settled and is not over; false otherwise.
    bool SaveNow();
    /// The running game ends without an end of its own (the exit dialog): its record goes
    /// and nothing more is written for it.
    static void Discard();
    /// Uses left of an aid (by feature name) as the restored game had them; none when no game
    /// was restored or it did not list the aid. Read when the aids are set up.
    [[nodiscard]] std::optional<int> RestoredAidUses(std::string_view featureName) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    /// Writes the game once a change has settled.
    void LateUpdate() override;

private:
    void OnChanged() { m_changed = true; }
    void OnMove(int score, int rowsCount, int combo);
    void OnEndOfGame(bool isGameOver);
    [[nodiscard]] bool CanSave() const;

    bool m_changed = false;
    bool m_discarded = false;
    int m_savedTimeLeft = -1;
    std::map<std::string, int, std::less<>> m_restoredAids;
};

} // namespace bv
