#pragma once
// Every game's ranking held in memory, so that a player's place and the rows at any place
// are found in logarithmic time however long the list grows (a database can only count the
// rows ahead one by one). The database stays the record of truth: the storage fills this
// from it at start and keeps both in step on every change. Not thread-safe; the storage
// guards it with its own lock.
#include "Storage.h"

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace bv::server
{

/// One stored record as the ranking needs it.
struct RankedRecord
{
    std::string userName;
    int64_t score = 0;
    int64_t level = 0;
    int64_t reached = 0; ///< when the score was reached; earlier ranks higher on a tie
};

class Rankings
{
public:
    void Clear();

    /// Puts a record as the database holds it (used when loading).
    void Put(const std::string& gameName, const std::string& userId, const RankedRecord& record);
    /// The stored record of a player, if any.
    [[nodiscard]] const RankedRecord* Find(const std::string& gameName,
                                           const std::string& userId) const;

    /// 1-based place of a player who is ranked; 0 when not (no record, or blocked).
    [[nodiscard]] int64_t PlaceOf(const std::string& gameName, const std::string& userId) const;
    [[nodiscard]] std::vector<LeaderRow> Rows(const std::string& gameName, int64_t firstPlace,
                                              int64_t count) const;

    [[nodiscard]] bool IsBlocked(const std::string& userId) const;
    /// Blocked players keep their records but leave every ranking until unblocked.
    void SetBlocked(const std::string& userId, bool blocked);
    /// Forgets every record of the player.
    void Remove(const std::string& userId);

private:
    struct RankKey
    {
        int64_t negativeScore;
        int64_t reached;
        std::string userId;

        bool operator<(const RankKey& other) const
        {
            if (negativeScore != other.negativeScore)
            {
                return negativeScore < other.negativeScore;
            }
            if (reached != other.reached)
            {
                return reached < other.reached;
            }
            return userId < other.userId;
        }
    };

    using OrderTree =
        __gnu_pbds::tree<RankKey, __gnu_pbds::null_type, std::less<RankKey>,
                         __gnu_pbds::rb_tree_tag, __gnu_pbds::tree_order_statistics_node_update>;

    struct Game
    {
        std::unordered_map<std::string, RankedRecord> records; // blocked players included
        OrderTree order;                                       // blocked players left out
    };

    static RankKey KeyOf(const std::string& userId, const RankedRecord& record)
    {
        return RankKey{-record.score, record.reached, userId};
    }

    std::map<std::string, Game, std::less<>> m_games;
    std::unordered_set<std::string> m_blocked;
};

} // namespace bv::server
