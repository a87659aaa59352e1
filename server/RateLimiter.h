#pragma once
// Token buckets by key (an address, a player): each key may spend `burst` requests at once and
// earns `rate` more a second. Keys whose bucket has filled up again are forgotten now and
// then, so the table holds only those that were busy lately. Safe to use from every thread.
#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace bv::server
{

class RateLimiter
{
public:
    /// Seconds on a clock that never goes back.
    using Clock = std::function<double()>;

    /// A rate of 0 lets everything through.
    RateLimiter(double rate, double burst, Clock clock = SteadyClock());

    /// Takes one request's token from the key's bucket; false when it is empty.
    [[nodiscard]] bool Allow(std::string_view key);
    [[nodiscard]] bool IsOn() const { return m_rate > 0; }

    [[nodiscard]] static Clock SteadyClock();

private:
    struct Bucket
    {
        double tokens = 0;
        double at = 0;
    };

    void ForgetFullBuckets(double now);

    double m_rate;
    double m_burst;
    Clock m_clock;
    std::mutex m_mutex;
    std::unordered_map<std::string, Bucket> m_buckets;
    size_t m_sweepAt = 4096;
};

} // namespace bv::server
