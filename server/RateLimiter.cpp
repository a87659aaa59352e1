/*
 * Refills buckets only when they are used: Allow works out what a key has earned since its last
 * request, so no timer is needed.
 */
#include "RateLimiter.h"

#include <algorithm>

namespace bv::server
{

// A bucket that could not hold one whole token would refuse every request, so burst is at least 1.
RateLimiter::RateLimiter(double rate, double burst, Clock clock)
    : m_rate(rate), m_burst(std::max(1.0, burst)), m_clock(std::move(clock))
{
}

RateLimiter::Clock RateLimiter::SteadyClock()
{
    return []
    {
        using Seconds = std::chrono::duration<double>;
        return std::chrono::duration_cast<Seconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
}

bool RateLimiter::Allow(std::string_view key)
{
    if (m_rate <= 0)
    {
        return true;
    }
    const double now = m_clock();
    const std::lock_guard lock(m_mutex);
    auto [it, added] = m_buckets.try_emplace(std::string(key), Bucket{m_burst, now});
    Bucket& bucket = it->second;
    // With rate 2 and burst 5, a bucket left at 1 token 1.5 seconds ago now holds 1 + 3 = 4.
    bucket.tokens = std::min(m_burst, bucket.tokens + (now - bucket.at) * m_rate);
    bucket.at = now;
    const bool allowed = bucket.tokens >= 1;
    if (allowed)
    {
        bucket.tokens -= 1;
    }
    if (added && m_buckets.size() >= m_sweepAt)
    {
        ForgetFullBuckets(now);
    }
    return allowed;
}

void RateLimiter::ForgetFullBuckets(double now)
{
    // A full bucket is the same as a missing one, so dropping it changes no answer.
    std::erase_if(m_buckets, [&](const auto& entry)
                  { return entry.second.tokens + (now - entry.second.at) * m_rate >= m_burst; });
    // Waiting for the table to double keeps full scans rare: with 10000 busy keys left, the next
    // sweep comes at 20000.
    m_sweepAt = std::max<size_t>(4096, m_buckets.size() * 2);
}

} // namespace bv::server
