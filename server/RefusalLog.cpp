/*
 * Tallies refusals by reason under one mutex and hands the sink one summary line once the interval
 * has passed. No timer runs: only a new refusal checks the clock. After a quiet spell, counts wait
 * for the next refusal, an explicit flush or destruction.
 */
#include "RefusalLog.h"

#include "engine/Log.h"

namespace bv::server
{

RefusalLog::RefusalLog(std::chrono::milliseconds interval, Sink sink)
    : m_interval(interval), m_sink(std::move(sink)), m_started(std::chrono::steady_clock::now())
{
    if (!m_sink)
    {
        m_sink = [](const std::string& line) { Log::Warning("{}", line); };
    }
}

RefusalLog::~RefusalLog()
{
    Flush();
}

void RefusalLog::Note(std::string_view reason, std::string_view detail)
{
    const std::lock_guard lock(m_mutex);
    auto it = m_reasons.find(reason);
    if (it == m_reasons.end())
    {
        it = m_reasons.emplace(std::string(reason), Reason{}).first;
    }
    // The old count is 0 only for the first refusal since the last summary, so later ones leave
    // the example alone.
    if (it->second.count++ == 0)
    {
        it->second.example = std::string(detail.substr(0, 200));
    }
    if (std::chrono::steady_clock::now() - m_started >= m_interval)
    {
        FlushLocked();
    }
}

void RefusalLog::Flush()
{
    const std::lock_guard lock(m_mutex);
    FlushLocked();
}

// Callers hold m_mutex, and the sink runs under it, so a sink must not call back into this object.
void RefusalLog::FlushLocked()
{
    const auto now = std::chrono::steady_clock::now();
    if (!m_reasons.empty())
    {
        const auto seconds =
            std::chrono::duration_cast<std::chrono::milliseconds>(now - m_started).count() / 1000.0;
        int64_t total = 0;
        std::string parts;
        for (const auto& [reason, counted] : m_reasons)
        {
            total += counted.count;
            parts += parts.empty() ? "" : "; ";
            parts +=
                reason + " " + std::to_string(counted.count) + " (first: " + counted.example + ")";
        }
        // Adding 0.5 before the cast rounds: 10600 ms reads as 11 s.
        m_sink("Refused " + std::to_string(total) + " requests in " +
               std::to_string(static_cast<int64_t>(seconds + 0.5)) + " s: " + parts);
        m_reasons.clear();
    }
    m_started = now;
}

} // namespace bv::server
