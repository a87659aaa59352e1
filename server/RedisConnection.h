#pragma once
// One connection to a Redis server. A lost connection (Redis restarted, the network went
// away) says so, and Reconnect() tries again. Not thread-safe; the pool hands each
// connection to one request at a time.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct redisContext;
struct redisReply;

namespace bv::server
{

/// A reply flattened into what the rankings need: integers, strings and arrays of them.
struct RedisValue
{
    enum class Kind
    {
        Nil,
        Integer,
        String,
        Array,
    };
    Kind kind = Kind::Nil;
    int64_t integer = 0;
    std::string text;
    std::vector<RedisValue> items;
};

class RedisConnection
{
public:
    /// `address` is redis://host:port (the port defaults to 6379). A password, when Redis
    /// asks for one, comes from the environment (kRedisPasswordEnv), never from the address
    /// or a file. Throws StorageError when Redis cannot be reached.
    explicit RedisConnection(std::string address);
    ~RedisConnection();
    RedisConnection(const RedisConnection&) = delete;
    RedisConnection& operator=(const RedisConnection&) = delete;

    /// One command; throws StorageError on a lost connection or an error reply.
    RedisValue Command(const std::vector<std::string_view>& arguments);
    /// Many commands sent together and their replies read after: a rebuild sends thousands.
    std::vector<RedisValue> Pipeline(const std::vector<std::vector<std::string>>& commands);

    [[nodiscard]] bool IsBroken() const;
    void Reconnect();

    /// "host:port", for log lines.
    [[nodiscard]] std::string Where() const;

    /// Splits redis://host:port; false when the address is not of that form.
    static bool ParseAddress(std::string_view address, std::string& host, int& port);

private:
    void Connect();
    void Authenticate();
    RedisValue Take(redisReply* reply);

    std::string m_host;
    int m_port = 6379;
    redisContext* m_context = nullptr;
};

inline constexpr const char* kRedisPasswordEnv = "BRICKVALE_REDIS_PASSWORD";

} // namespace bv::server
