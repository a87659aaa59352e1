/*
 * Keeps two structures in step for each game: a hash map from player to record, and a tree in
 * ranking order that can count the keys ahead of a given one. Tree keys are not stored with the
 * records but rebuilt from them, so a key has to leave the tree before its record changes. The set
 * of blocked players is shared by all games and decides whether a record also has a key in the
 * tree.
 */
#include "Rankings.h"

namespace bv::server
{

void Rankings::Clear()
{
    m_games.clear();
    // Blocks go too, so after a Clear they have to be set again along with the records.
    m_blocked.clear();
}

// Replaces what is there without comparing scores: a lower score overwrites a higher one.
void Rankings::Put(const std::string& gameName, const std::string& userId,
                   const RankedRecord& record)
{
    Game& game = m_games[gameName];
    const bool ranked = !IsBlocked(userId);
    if (const auto old = game.records.find(userId); old != game.records.end())
    {
        if (ranked)
        {
            // Must come before the record is overwritten, because the key is built from the old
            // score and time; a stale key left behind would list the player twice.
            game.order.erase(KeyOf(userId, old->second));
        }
        old->second = record;
    }
    else
    {
        game.records.emplace(userId, record);
    }
    if (ranked)
    {
        game.order.insert(KeyOf(userId, record));
    }
}

const RankedRecord* Rankings::Find(const std::string& gameName, const std::string& userId) const
{
    const auto game = m_games.find(gameName);
    if (game == m_games.end())
    {
        return nullptr;
    }
    const auto record = game->second.records.find(userId);
    return record != game->second.records.end() ? &record->second : nullptr;
}

int64_t Rankings::PlaceOf(const std::string& gameName, const std::string& userId) const
{
    const RankedRecord* record = Find(gameName, userId);
    if (record == nullptr || IsBlocked(userId))
    {
        return 0;
    }
    // The game is certain to exist here, since Find has just returned a record from it.
    const OrderTree& order = m_games.find(gameName)->second.order;
    // order_of_key counts the keys strictly ahead. With scores 300, 200 and 200, the later of the
    // two 200s has two keys ahead and gets place 3.
    return static_cast<int64_t>(order.order_of_key(KeyOf(userId, *record))) + 1;
}

std::vector<LeaderRow> Rankings::Rows(const std::string& gameName, int64_t firstPlace,
                                      int64_t count) const
{
    std::vector<LeaderRow> rows;
    const auto game = m_games.find(gameName);
    if (game == m_games.end() || firstPlace < 1 || count <= 0)
    {
        return rows;
    }
    const OrderTree& order = game->second.order;
    const auto size = static_cast<int64_t>(order.size());
    if (firstPlace > size)
    {
        return rows;
    }
    // Positions in the tree start at 0, places at 1. With 5 ranked players, firstPlace 4 and count
    // 10 give the rows for places 4 and 5.
    auto it = order.find_by_order(static_cast<size_t>(firstPlace - 1));
    for (int64_t place = firstPlace; place < firstPlace + count && it != order.end(); ++place, ++it)
    {
        const RankedRecord& record = game->second.records.at(it->userId);
        rows.push_back(LeaderRow{
            .place = place,
            .userId = it->userId,
            .userName = record.userName,
            .score = record.score,
            .level = record.level,
        });
    }
    return rows;
}

bool Rankings::IsBlocked(const std::string& userId) const
{
    return m_blocked.contains(userId);
}

void Rankings::SetBlocked(const std::string& userId, bool blocked)
{
    if (blocked == IsBlocked(userId))
    {
        return;
    }
    if (blocked)
    {
        m_blocked.insert(userId);
    }
    else
    {
        m_blocked.erase(userId);
    }
    // A block covers every game, so each one where the player has a record gains or loses a key.
    for (auto& [name, game] : m_games)
    {
        const auto record = game.records.find(userId);
        if (record == game.records.end())
        {
            continue;
        }
        if (blocked)
        {
            game.order.erase(KeyOf(userId, record->second));
        }
        else
        {
            game.order.insert(KeyOf(userId, record->second));
        }
    }
}

void Rankings::Remove(const std::string& userId)
{
    for (auto& [name, game] : m_games)
    {
        const auto record = game.records.find(userId);
        if (record == game.records.end())
        {
            continue;
        }
        // The key is built while the record still exists. For a blocked player the tree has no
        // such key and the erase does nothing; the block itself stays.
        game.order.erase(KeyOf(userId, record->second));
        game.records.erase(record);
    }
}

} // namespace bv::server
