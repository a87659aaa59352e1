#include "RedisRankings.h"

#include "RequestChecks.h"

#include <fmt/format.h>
#include <openssl/sha.h>

namespace bv::server
{

namespace
{

// ARGV: prefix, game, user id, member, name, level, score, revision, and optionally the
// top places and the neighbours either side of the player's own to read back.
// Gives {complete, place, rows of the top, user id, name, score, level, ...}: the top rows,
// then those around the player. Reading them here saves a submission its round trips.
constexpr std::string_view kApply = R"lua(
local p, game, uid = ARGV[1], ARGV[2], ARGV[3]
local z = p .. 'z:' .. game
local h = p .. 'r:' .. game .. ':' .. uid
local old = redis.call('HMGET', h, 'm', 'v')
if not old[2] or tonumber(old[2]) < tonumber(ARGV[8]) then
  if old[1] then redis.call('ZREM', z, old[1]) end
  redis.call('HSET', h, 'm', ARGV[4], 'n', ARGV[5], 'l', ARGV[6], 's', ARGV[7], 'v', ARGV[8])
  if redis.call('SISMEMBER', p .. 'blocked', uid) == 0 then
    redis.call('ZADD', z, 0, ARGV[4])
  end
end
local r = redis.call('ZRANK', z, redis.call('HGET', h, 'm'))
local place = 0
if r then place = r + 1 end
local out = {redis.call('EXISTS', p .. 'complete'), place, 0}
local function read(from, to)
  local members = redis.call('ZRANGE', z, from, to)
  for _, m in ipairs(members) do
    local id = string.sub(m, 34)
    local row = redis.call('HMGET', p .. 'r:' .. game .. ':' .. id, 'n', 's', 'l')
    out[#out + 1] = id
    out[#out + 1] = row[1] or ''
    out[#out + 1] = row[2] or '0'
    out[#out + 1] = row[3] or '0'
  end
  return #members
end
local top, near = tonumber(ARGV[9] or '0'), tonumber(ARGV[10] or '-1')
if top > 0 then out[3] = read(0, top - 1) end
if near >= 0 then read(math.max(1, place - near) - 1, place + near - 1) end
return out
)lua";

// ARGV: prefix, game, user id. Gives {complete, place}.
constexpr std::string_view kPlace = R"lua(
local p, game, uid = ARGV[1], ARGV[2], ARGV[3]
local m = redis.call('HGET', p .. 'r:' .. game .. ':' .. uid, 'm')
local place = 0
if m then
  local r = redis.call('ZRANK', p .. 'z:' .. game, m)
  if r then place = r + 1 end
end
return {redis.call('EXISTS', p .. 'complete'), place}
)lua";

// ARGV: prefix, game, first index, last index.
// Gives {complete, user id, name, score, level, ...}.
constexpr std::string_view kLeaders = R"lua(
local p, game = ARGV[1], ARGV[2]
local out = {redis.call('EXISTS', p .. 'complete')}
local members = redis.call('ZRANGE', p .. 'z:' .. game, tonumber(ARGV[3]), tonumber(ARGV[4]))
for _, m in ipairs(members) do
  local uid = string.sub(m, 34)
  local row = redis.call('HMGET', p .. 'r:' .. game .. ':' .. uid, 'n', 's', 'l')
  out[#out + 1] = uid
  out[#out + 1] = row[1] or ''
  out[#out + 1] = row[2] or '0'
  out[#out + 1] = row[3] or '0'
end
return out
)lua";

// ARGV: prefix, user id, mode ('block', 'unblock' or 'forget'), the games.
constexpr std::string_view kBlock = R"lua(
local p, uid, mode = ARGV[1], ARGV[2], ARGV[3]
if mode == 'block' then
  redis.call('SADD', p .. 'blocked', uid)
else
  redis.call('SREM', p .. 'blocked', uid)
end
for i = 4, #ARGV do
  local h = p .. 'r:' .. ARGV[i] .. ':' .. uid
  local z = p .. 'z:' .. ARGV[i]
  local m = redis.call('HGET', h, 'm')
  if m then
    if mode == 'unblock' then
      redis.call('ZADD', z, 0, m)
    else
      redis.call('ZREM', z, m)
    end
    if mode == 'forget' then redis.call('DEL', h) end
  end
end
return redis.call('EXISTS', p .. 'complete')
)lua";

// A rebuild's batches are this long: long enough to keep the round trips few, short enough
// that Redis serves the other processes in between.
constexpr size_t kBatch = 500;

int64_t IntOf(const RedisValue& value)
{
    if (value.kind == RedisValue::Kind::Integer)
    {
        return value.integer;
    }
    if (value.kind == RedisValue::Kind::String)
    {
        return std::stoll(value.text);
    }
    return 0;
}

/// The name Redis keeps a script under: its SHA-1 in hex.
std::string ScriptName(std::string_view script)
{
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(script.data()), script.size(), digest);
    std::string hex;
    for (const unsigned char byte : digest)
    {
        hex += fmt::format("{:02x}", byte);
    }
    return hex;
}

/// Runs a script by its name, sending it whole only when Redis does not know it (the first
/// time, and after a restart): most requests then send a few bytes instead of the script.
RedisValue RunNamed(RedisConnection& connection, std::string_view script,
                    std::vector<std::string_view> arguments)
{
    try
    {
        return connection.Command(arguments);
    }
    catch (const StorageError& error)
    {
        if (std::string_view(error.what()).find("NOSCRIPT") == std::string_view::npos)
        {
            throw;
        }
    }
    arguments[0] = "EVAL";
    arguments[1] = script;
    return connection.Command(arguments);
}

/// A script on a connection that Redis may have dropped since its last use (a restart):
/// the connection is made again and the script sent once more. Every script here may run
/// twice: they read, or apply a record only over an older revision, or set a block that
/// is set already.
RedisValue RunScript(RedisConnection& connection, std::string_view script,
                     std::vector<std::string_view> arguments)
{
    static const std::string s_apply = ScriptName(kApply);
    static const std::string s_place = ScriptName(kPlace);
    static const std::string s_leaders = ScriptName(kLeaders);
    static const std::string s_block = ScriptName(kBlock);
    const std::string& name = script.data() == kApply.data()     ? s_apply
                              : script.data() == kPlace.data()   ? s_place
                              : script.data() == kLeaders.data() ? s_leaders
                                                                 : s_block;
    arguments.insert(arguments.begin(), {"EVALSHA", name, "0"});
    try
    {
        return RunNamed(connection, script, arguments);
    }
    catch (const StorageError&)
    {
        if (!connection.IsBroken())
        {
            throw;
        }
    }
    connection.Reconnect();
    return RunNamed(connection, script, arguments);
}

} // namespace

RedisRankings::RedisRankings(const std::string& address, size_t connections, std::string prefix)
    : m_prefix(std::move(prefix)),
      m_pool("Redis", connections, [address] { return std::make_unique<RedisConnection>(address); })
{
    auto first = std::make_unique<RedisConnection>(address);
    first->Command({"PING"});
    m_pool.Add(std::move(first));
}

std::string RedisRankings::MemberOf(int64_t score, int64_t reached, std::string_view userId)
{
    // Flipping the sign bit orders the scores as unsigned numbers; the complement puts the
    // highest first.
    const uint64_t order = ~(static_cast<uint64_t>(score) ^ (uint64_t{1} << 63));
    return fmt::format("{:016x}{:016x}:{}", order, static_cast<uint64_t>(reached), userId);
}

bool RedisRankings::IsComplete(const RedisValue& flag)
{
    return IntOf(flag) == 1;
}

std::vector<std::string> RedisRankings::ApplyCommand(const CommittedRecord& record) const
{
    return {"EVAL",
            std::string(kApply),
            "0",
            m_prefix,
            record.gameName,
            record.userId,
            MemberOf(record.score, record.reached, record.userId),
            record.userName,
            std::to_string(record.level),
            std::to_string(record.score),
            std::to_string(record.revision)};
}

namespace
{

/// Leader rows sent as four values each (user id, name, score, level), numbered from `place`.
std::vector<LeaderRow> RowsOf(const std::vector<RedisValue>& items, size_t from, size_t to,
                              int64_t place)
{
    std::vector<LeaderRow> rows;
    for (size_t i = from; i + 4 <= to; i += 4)
    {
        rows.push_back(LeaderRow{
            .place = place++,
            .userId = items[i].text,
            .userName = items[i + 1].text,
            .score = IntOf(items[i + 2]),
            .level = IntOf(items[i + 3]),
        });
    }
    return rows;
}

} // namespace

RedisRankings::Placed RedisRankings::Apply(const CommittedRecord& record, int64_t topCount,
                                           int64_t neighbours)
{
    std::vector<std::string> command = ApplyCommand(record);
    if (topCount > 0 || neighbours >= 0)
    {
        command.push_back(std::to_string(topCount));
        command.push_back(std::to_string(neighbours));
    }
    // Past "EVAL", the script and the key count: the script's arguments.
    const std::vector<std::string_view> arguments(command.begin() + 3, command.end());
    auto connection = m_pool.Take();
    const RedisValue answer = RunScript(*connection, kApply, arguments);
    const std::vector<RedisValue>& items = answer.items;
    if (items.size() < 3 || (items.size() - 3) % 4 != 0 ||
        IntOf(items[2]) * 4 > static_cast<int64_t>(items.size() - 3) || IntOf(items[2]) < 0)
    {
        throw StorageError("Redis gave an unexpected answer to a record");
    }
    Placed placed{
        .place = IntOf(items[1]), .complete = IsComplete(items[0]), .top = {}, .around = {}};
    const size_t topEnd = 3 + static_cast<size_t>(IntOf(items[2])) * 4;
    placed.top = RowsOf(items, 3, topEnd, 1);
    if (neighbours >= 0)
    {
        placed.around =
            RowsOf(items, topEnd, items.size(), std::max<int64_t>(1, placed.place - neighbours));
    }
    return placed;
}

RedisRankings::Placed RedisRankings::PlaceOf(std::string_view gameName, std::string_view userId)
{
    auto connection = m_pool.Take();
    const RedisValue answer =
        connection->Command({"EVAL", kPlace, "0", m_prefix, gameName, userId});
    if (answer.items.size() != 2)
    {
        throw StorageError("Redis gave an unexpected answer to a place");
    }
    return Placed{.place = IntOf(answer.items[1]),
                  .complete = IsComplete(answer.items[0]),
                  .top = {},
                  .around = {}};
}

RedisRankings::Rows RedisRankings::Leaders(std::string_view gameName, int64_t firstPlace,
                                           int64_t count)
{
    Rows result;
    if (count <= 0 || firstPlace < 1)
    {
        return result;
    }
    const std::string first = std::to_string(firstPlace - 1);
    const std::string last = std::to_string(firstPlace - 1 + count - 1);
    auto connection = m_pool.Take();
    const RedisValue answer = RunScript(*connection, kLeaders, {m_prefix, gameName, first, last});
    if (answer.items.empty() || (answer.items.size() - 1) % 4 != 0)
    {
        throw StorageError("Redis gave an unexpected answer to a leader list");
    }
    result.complete = IsComplete(answer.items[0]);
    int64_t place = firstPlace;
    for (size_t i = 1; i < answer.items.size(); i += 4)
    {
        result.rows.push_back(LeaderRow{
            .place = place++,
            .userId = answer.items[i].text,
            .userName = answer.items[i + 1].text,
            .score = IntOf(answer.items[i + 2]),
            .level = IntOf(answer.items[i + 3]),
        });
    }
    return result;
}

void RedisRankings::SetBlocked(std::string_view userId, bool blocked)
{
    std::vector<std::string_view> arguments = {"EVAL",   kBlock, "0",
                                               m_prefix, userId, blocked ? "block" : "unblock"};
    arguments.insert(arguments.end(), RequestChecks::kGameNames.begin(),
                     RequestChecks::kGameNames.end());
    auto connection = m_pool.Take();
    connection->Command(arguments);
}

void RedisRankings::Forget(std::string_view userId)
{
    std::vector<std::string_view> arguments = {m_prefix, userId, "forget"};
    arguments.insert(arguments.end(), RequestChecks::kGameNames.begin(),
                     RequestChecks::kGameNames.end());
    auto connection = m_pool.Take();
    RunScript(*connection, kBlock, arguments);
}

void RedisRankings::ApplyAll(std::span<const CommittedRecord> records)
{
    auto connection = m_pool.Take();
    for (size_t from = 0; from < records.size(); from += kBatch)
    {
        std::vector<std::vector<std::string>> commands;
        for (size_t i = from; i < std::min(records.size(), from + kBatch); ++i)
        {
            commands.push_back(ApplyCommand(records[i]));
        }
        connection->Pipeline(commands);
    }
}

void RedisRankings::BlockAll(std::span<const std::string> userIds)
{
    auto connection = m_pool.Take();
    for (size_t from = 0; from < userIds.size(); from += kBatch)
    {
        std::vector<std::vector<std::string>> commands;
        for (size_t i = from; i < std::min(userIds.size(), from + kBatch); ++i)
        {
            std::vector<std::string> command = {"EVAL",   std::string(kBlock), "0",
                                                m_prefix, userIds[i],          "block"};
            command.insert(command.end(), RequestChecks::kGameNames.begin(),
                           RequestChecks::kGameNames.end());
            commands.push_back(std::move(command));
        }
        connection->Pipeline(commands);
    }
}

void RedisRankings::MarkComplete()
{
    auto connection = m_pool.Take();
    connection->Command({"SET", m_prefix + "complete", "1"});
}

} // namespace bv::server
