#pragma once
// The player's best score in one game, kept in the store under the game id followed by
// "GameRecord", with the flag that the record is new and not yet shown (game id followed by
// "newRecord"). A Record holds only the game id; every read goes to the store, so copies of
// one game's Record always agree.
#include "foundation/Event.h"

#include <functional>
#include <memory>
#include <string>

namespace bv
{

class WebRequest;

class Record
{
public:
    /// Called with the finished request (success or not); its text is the leader list.
    using SubmitCallback = std::function<void(const std::shared_ptr<WebRequest>& request)>;

    explicit Record(int gameID) : GameID(gameID) {}

    int GameID = 0;

    /// The best score; 0 for a game never played.
    [[nodiscard]] int RecordValue() const;
    /// Stores a new best score and marks it new.
    void SetRecordValue(int value);
    /// True from the moment a best score is set until the games tab clears it.
    [[nodiscard]] bool IsNewRecord() const;
    void SetIsNewRecord(bool isNew);

    /// Raises PostRecordEvent, then hands the record to the run's records service, which
    /// calls `callback` with the leader list. Without a service, only logs.
    void Submit(SubmitCallback callback) const;

    [[nodiscard]] std::string RecordKey() const;
    [[nodiscard]] std::string NewRecordKey() const;

    /// Raised by Submit before the request starts (reporting only).
    static inline Event<const Record&> PostRecordEvent;
};

} // namespace bv
