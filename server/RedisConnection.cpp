/*
 * Wraps one blocking hiredis connection and turns its replies into values that own their data.
 * Connect opens the connection and authenticates; Command then sends one command and waits, while
 * Pipeline queues many before reading the answers. Both hand replies to Take, which reports an
 * error reply as a StorageError. Once the connection itself has failed, both refuse to work until
 * Reconnect has replaced it.
 */
#include "RedisConnection.h"

#include "Storage.h"

#include <hiredis/hiredis.h>

#include <charconv>
#include <cstdlib>
#include <optional>

namespace bv::server
{

namespace
{

// Long enough for a rebuild's batch, short enough that a Redis which stopped answering
// turns into error answers rather than requests that hang.
constexpr timeval kTimeout{.tv_sec = 5, .tv_usec = 0};

// Copies the whole reply, nested arrays included by recursion, so that the caller can free the
// hiredis object straight away.
RedisValue Flatten(const redisReply* reply)
{
    RedisValue value;
    switch (reply->type)
    {
    case REDIS_REPLY_INTEGER:
        value.kind = RedisValue::Kind::Integer;
        value.integer = reply->integer;
        break;
    case REDIS_REPLY_STRING:
    case REDIS_REPLY_STATUS:
        value.kind = RedisValue::Kind::String;
        // Copied by length, so text with zero bytes inside arrives whole.
        value.text.assign(reply->str, reply->len);
        break;
    case REDIS_REPLY_ARRAY:
        value.kind = RedisValue::Kind::Array;
        value.items.reserve(reply->elements);
        for (size_t i = 0; i < reply->elements; ++i)
        {
            value.items.push_back(Flatten(reply->element[i]));
        }
        break;
    // Nil and the types not listed leave the value as RedisValue constructs it.
    default:
        break;
    }
    return value;
}

} // namespace

bool RedisConnection::ParseAddress(std::string_view address, std::string& host, int& port)
{
    constexpr std::string_view kScheme = "redis://";
    if (!address.starts_with(kScheme))
    {
        return false;
    }
    address.remove_prefix(kScheme.size());
    if (!address.empty() && address.back() == '/')
    {
        address.remove_suffix(1);
    }
    port = 6379;
    const size_t colon = address.rfind(':');
    if (colon != std::string_view::npos)
    {
        const std::string_view digits = address.substr(colon + 1);
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), port);
        // The number must fill all the text after the colon: "6379x", an empty port and one too
        // large for an int are all refused.
        if (error != std::errc() || end != digits.data() + digits.size() || port < 1 ||
            port > 65535)
        {
            return false;
        }
        address = address.substr(0, colon);
    }
    host = std::string(address);
    // A user name, path or option left in the host is refused here instead of being looked up as
    // part of a host name.
    return !host.empty() && host.find_first_of("/@?") == std::string::npos;
}

RedisConnection::RedisConnection(std::string address)
{
    if (!ParseAddress(address, m_host, m_port))
    {
        throw StorageError("not a Redis address (redis://host:port): " + address);
    }
    Connect();
}

RedisConnection::~RedisConnection()
{
    if (m_context != nullptr)
    {
        redisFree(m_context);
    }
}

void RedisConnection::Connect()
{
    if (m_context != nullptr)
    {
        redisFree(m_context);
        // Cleared at once, so that a failure further down leaves no freed pointer for IsBroken or
        // the destructor to use.
        m_context = nullptr;
    }
    m_context = redisConnectWithTimeout(m_host.c_str(), m_port, kTimeout);
    if (m_context == nullptr)
    {
        throw StorageError("Redis: out of memory");
    }
    if (m_context->err != 0)
    {
        // The text lives inside the context, so it is copied before the context is freed.
        const std::string reason = m_context->errstr;
        redisFree(m_context);
        m_context = nullptr;
        throw StorageError("cannot connect to Redis at " + Where() + ": " + reason);
    }
    // The timeout given above covers only connecting; this one covers the reads and writes that
    // follow.
    redisSetTimeout(m_context, kTimeout);
    Authenticate();
}

// Runs on each Connect, so a reconnected session is authenticated again. With the variable unset
// or empty no AUTH is sent.
void RedisConnection::Authenticate()
{
    const char* password = std::getenv(kRedisPasswordEnv);
    if (password == nullptr || *password == '\0')
    {
        return;
    }
    // A refused password leaves Command as a StorageError, so the answer itself need not be looked
    // at.
    const RedisValue answer = Command({"AUTH", password});
    (void)answer;
}

bool RedisConnection::IsBroken() const
{
    // hiredis sets err when reading, writing or parsing fails, and the context cannot be used
    // after that. An error reply from the server does not set it, so a refused command leaves the
    // connection usable.
    return m_context == nullptr || m_context->err != 0;
}

void RedisConnection::Reconnect()
{
    Connect();
}

std::string RedisConnection::Where() const
{
    return m_host + ":" + std::to_string(m_port);
}

// Takes over the reply and frees it once its content has been copied out. Null means that hiredis
// got no answer, and the reason is then in the context.
RedisValue RedisConnection::Take(redisReply* reply)
{
    if (reply == nullptr)
    {
        const std::string reason = m_context != nullptr ? m_context->errstr : "no connection";
        throw StorageError("Redis connection lost: " + reason);
    }
    if (reply->type == REDIS_REPLY_ERROR)
    {
        const std::string reason(reply->str, reply->len);
        freeReplyObject(reply);
        throw StorageError("Redis refused a command: " + reason);
    }
    RedisValue value = Flatten(reply);
    freeReplyObject(reply);
    return value;
}

RedisValue RedisConnection::Command(const std::vector<std::string_view>& arguments)
{
    if (IsBroken())
    {
        throw StorageError("Redis connection lost");
    }
    // Each argument goes out with its length, so it needs no closing zero and may hold spaces or
    // any bytes without being split.
    std::vector<const char*> pointers;
    std::vector<size_t> lengths;
    for (const std::string_view argument : arguments)
    {
        pointers.push_back(argument.data());
        lengths.push_back(argument.size());
    }
    return Take(static_cast<redisReply*>(redisCommandArgv(
        m_context, static_cast<int>(arguments.size()), pointers.data(), lengths.data())));
}

std::vector<RedisValue>
RedisConnection::Pipeline(const std::vector<std::vector<std::string>>& commands)
{
    if (IsBroken())
    {
        throw StorageError("Redis connection lost");
    }
    for (const std::vector<std::string>& command : commands)
    {
        std::vector<const char*> pointers;
        std::vector<size_t> lengths;
        for (const std::string& argument : command)
        {
            pointers.push_back(argument.data());
            lengths.push_back(argument.size());
        }
        // Only copies the command into the output buffer, which is why the local arrays may go
        // away after each round. The first redisGetReply sends what has gathered.
        if (redisAppendCommandArgv(m_context, static_cast<int>(command.size()), pointers.data(),
                                   lengths.data()) != REDIS_OK)
        {
            throw StorageError("Redis: cannot queue a command");
        }
    }
    std::vector<RedisValue> replies;
    replies.reserve(commands.size());
    std::optional<StorageError> refused;
    for (size_t i = 0; i < commands.size(); ++i)
    {
        void* reply = nullptr;
        // Replies come back in the order of the commands. A failure here ends the loop at once,
        // since nothing more can be read from a broken connection.
        if (redisGetReply(m_context, &reply) != REDIS_OK)
        {
            throw StorageError("Redis connection lost: " + std::string(m_context->errstr));
        }
        try
        {
            replies.push_back(Take(static_cast<redisReply*>(reply)));
        }
        catch (const StorageError& error)
        {
            // The other replies still have to be read off the connection.
            refused = error;
            replies.emplace_back();
        }
    }
    // Thrown only after all replies are read, so the next command does not receive an old answer.
    // The commands that were not refused have taken effect all the same; with several refusals,
    // the last one is reported.
    if (refused)
    {
        throw *refused;
    }
    return replies;
}

} // namespace bv::server
