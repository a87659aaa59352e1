#pragma once
// Counts refused requests by reason and writes one summary line per interval instead of a
// line per refusal, so that a flood cannot fill the disk through the log. The first refusal
// of each reason in an interval is kept as the example of its line (the details never hold
// a secret: ids, addresses and reasons only).
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace bv::server
{

class RefusalLog
{
public:
    /// Receives each summary line; the default writes it to the log as a warning.
    using Sink = std::function<void(const std::string& line)>;

    explicit RefusalLog(std::chrono::milliseconds interval = std::chrono::seconds(10),
                        Sink sink = {});
    ~RefusalLog();
    RefusalLog(const RefusalLog&) = delete;
    RefusalLog& operator=(const RefusalLog&) = delete;

    /// Counts one refusal; writes the summary of the interval when it is over.
    void Note(std::string_view reason, std::string_view detail);
    /// Writes what has been counted since the last line, if anything.
    void Flush();

private:
    struct Reason
    {
        int64_t count = 0;
        std::string example;
    };

    void FlushLocked();

    std::chrono::milliseconds m_interval;
    Sink m_sink;
    std::mutex m_mutex;
    std::chrono::steady_clock::time_point m_started;
    std::map<std::string, Reason, std::less<>> m_reasons;
};

} // namespace bv::server
