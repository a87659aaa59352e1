#pragma once
// What the services keep: uploaded profiles, each player's best score per game, the blocked
// players and the texts an administrator publishes. The services only talk to this
// interface, so that another database can stand behind it; SqliteStorage is the one in use.
// Implementations are safe to call from several request threads at once and throw
// StorageError when the database fails. User ids are kept in one case (ASCII letters
// lowered, RequestChecks::CanonicalUserId), whatever case a caller gives them in.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace bv::server
{

class StorageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct StoredProfile
{
    std::string userId;
    int64_t version = 0;
    std::string body;       ///< the snapshot JSON exactly as uploaded
    int64_t receivedAt = 0; ///< server time of the upload, seconds since 1970
};

struct RecordEntry
{
    std::string gameName;
    std::string userId;
    std::string userName;
    int64_t score = 0;
    int64_t level = 0;
};

/// One row of a game's ranking. Players are ranked by score, the one who reached an equal
/// score first standing higher; blocked players are left out.
struct LeaderRow
{
    int64_t place = 0; ///< 1 for the best
    std::string userId;
    std::string userName;
    int64_t score = 0;
    int64_t level = 0;
};

/// A run of consecutive places to show, both ends included.
struct PlaceSpan
{
    int64_t first = 0;
    int64_t last = 0;

    bool operator==(const PlaceSpan&) const = default;
};

/// The spans of places a leader list shows for a player at `ownPlace`.
using LeaderPlan = std::vector<PlaceSpan> (*)(int64_t ownPlace);

/// A saved record's place and the rows of each span of the leader list planned for it; or,
/// for a blocked player, nothing saved.
struct SavedRecord
{
    bool blocked = false;
    int64_t place = 0;
    std::vector<std::vector<LeaderRow>> spans;
};

/// Keys of the published texts.
inline constexpr std::string_view kMinVersionKey = "min_app_version";
inline constexpr std::string_view kConfigurationKey = "configuration";
inline constexpr std::string_view kTestConfigurationKey = "configuration_test";

class Storage
{
public:
    virtual ~Storage() = default;

    /// Replaces the player's stored profile, unless the stored one has a higher version:
    /// then nothing changes and the answer is false.
    virtual bool SaveProfile(const StoredProfile& profile) = 0;
    [[nodiscard]] virtual std::optional<StoredProfile> LoadProfile(std::string_view userId) = 0;
    /// False when there was nothing to delete.
    virtual bool DeleteProfile(std::string_view userId) = 0;

    /// Keeps the better of the stored and the submitted score (an equal score keeps the
    /// earlier one's standing); name and level always take the submitted values. Gives the
    /// player's place in the game's ranking after the update.
    virtual int64_t SaveRecord(const RecordEntry& entry) = 0;
    /// For a player not blocked: SaveRecord, then LoadLeaders of each span `plan` gives for
    /// the new place. A storage whose data is a network round trip away asks for the block
    /// with the write and reads the rows with the save.
    virtual SavedRecord SaveRecordAndLeaders(const RecordEntry& entry, LeaderPlan plan)
    {
        if (IsBlocked(entry.userId))
        {
            return SavedRecord{.blocked = true, .place = 0, .spans = {}};
        }
        SavedRecord saved{.place = SaveRecord(entry), .spans = {}};
        for (const PlaceSpan& span : plan(saved.place))
        {
            saved.spans.push_back(
                LoadLeaders(entry.gameName, span.first, span.last - span.first + 1));
        }
        return saved;
    }
    /// Up to `count` rows of the game's ranking starting at `firstPlace` (1-based).
    [[nodiscard]] virtual std::vector<LeaderRow> LoadLeaders(std::string_view gameName,
                                                             int64_t firstPlace, int64_t count) = 0;

    [[nodiscard]] virtual bool IsBlocked(std::string_view userId) = 0;
    virtual void SetBlocked(std::string_view userId, bool blocked) = 0;
    /// For a blocked player, in one step: deletes the profile and every record and lifts
    /// the block. False (and nothing changed) when the player is not blocked.
    virtual bool ClearBlockedPlayer(std::string_view userId) = 0;

    /// Notes that the player has been given their secret; false when they had been already
    /// (or have signed requests before), so that a secret goes out once.
    virtual bool RegisterPlayer(std::string_view userId, int64_t at) = 0;
    /// Takes the number of a signed request: true the first time a number comes, if it is
    /// higher than the player's highest so far or among the kRequestWindow below it (a
    /// request sent late, from a queue or side by side with another, still counts); false
    /// for a number seen before or too far behind.
    virtual bool AcceptRequestNumber(std::string_view userId, int64_t number) = 0;
    static constexpr int64_t kRequestWindow = 64;

    [[nodiscard]] virtual std::optional<std::string> GetPublished(std::string_view key) = 0;
    virtual void SetPublished(std::string_view key, std::string_view text) = 0;
};

} // namespace bv::server
