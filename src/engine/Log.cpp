/*
 * Sends each line, marked with its level letter, to stderr, to a rolling log file and to a bounded
 * list in memory. One shared state holds the targets and the kept lines, and every public call
 * here takes its mutex before touching it, so the file can be switched while other threads write.
 * Stderr and the file can be turned off separately. Readers get copies, either of all kept lines
 * or of those not yet handed out, and neither kind of read removes a line from the list.
 */
#include "engine/Log.h"

#include <spdlog/details/log_msg.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/rotating_file_sink.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>

namespace bv
{

namespace
{

constexpr size_t kMaxKeptLines = 4000;

struct LogState
{
    std::mutex mutex;
    bool echo = true;
    std::filesystem::path file;
    // Single-threaded sink: the state's mutex already guards every write.
    std::shared_ptr<spdlog::sinks::rotating_file_sink_st> sink;
    std::deque<std::string> kept;
    // How many of the kept lines TakeRecent has not handed out yet.
    size_t untaken = 0;
};

// Built on first use, so a line written while other statics are still being constructed finds a
// ready state.
LogState& State()
{
    static LogState state;
    return state;
}

char LevelLetter(LogLevel level)
{
    switch (level)
    {
    case LogLevel::Info:
        return 'I';
    case LogLevel::Warning:
        return 'W';
    case LogLevel::Error:
        return 'E';
    }
    return '?';
}

/// "2026-12-23T06:14:54.123Z [I] text": the time in UTC, so that lines from players in
/// other time zones read alike.
std::unique_ptr<spdlog::formatter> LineFormatter()
{
    return std::make_unique<spdlog::pattern_formatter>("%Y-%m-%dT%H:%M:%S.%eZ %v",
                                                       spdlog::pattern_time_type::utc);
}

} // namespace

void Log::Write(LogLevel level, std::string_view line)
{
    // Logging is used on failure paths; it must never become a failure of its own.
    try
    {
        std::string text;
        // The 4 extra characters are the prefix, as in "[I] ".
        text.reserve(line.size() + 4);
        text += '[';
        text += LevelLetter(level);
        text += "] ";
        text += line;

        LogState& state = State();
        std::lock_guard lock(state.mutex);
        if (state.echo)
        {
            std::fprintf(stderr, "%s\n", text.c_str());
        }
        if (state.sink)
        {
            // The level passed is info for every line: the letter is already in the text, and the
            // file's pattern prints no level.
            const spdlog::details::log_msg message(spdlog::source_loc{}, "brickvale",
                                                   spdlog::level::info, text);
            state.sink->log(message);
            state.sink->flush();
        }
        state.kept.push_back(std::move(text));
        // Capped like the list itself: after 4001 writes with no take, the oldest line is gone and
        // 4000 are still owed.
        state.untaken = std::min(state.untaken + 1, kMaxKeptLines);
        while (state.kept.size() > kMaxKeptLines)
        {
            state.kept.pop_front();
        }
    }
    catch (...)
    {
    }
}

void Log::SetFile(const std::filesystem::path& file, size_t rollOverBytes)
{
    try
    {
        LogState& state = State();
        std::lock_guard lock(state.mutex);
        // Closes the old file before the new one opens. With an empty path it ends there, and
        // lines go on without a file.
        state.sink.reset();
        state.file = file;
        if (file.empty())
        {
            return;
        }
        std::error_code error;
        if (file.has_parent_path())
        {
            std::filesystem::create_directories(file.parent_path(), error);
        }
        try
        {
            state.sink = std::make_shared<spdlog::sinks::rotating_file_sink_st>(
                file.string(), std::max<size_t>(rollOverBytes, 1), kKeptFiles);
            state.sink->set_formatter(LineFormatter());
        }
        catch (const spdlog::spdlog_ex&)
        {
            state.sink.reset();
            if (state.echo)
            {
                // Goes straight to stderr, because Write would lock the mutex this call already
                // holds.
                std::fprintf(stderr, "[W] Log: cannot open %s\n", file.string().c_str());
            }
        }
    }
    catch (...)
    {
    }
}

void Log::SetEcho(bool echo)
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.echo = echo;
}

std::vector<std::string> Log::TakeRecent()
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // The untaken lines are the newest ones: with 10 kept and 3 untaken, the last 3 are copied,
    // oldest first.
    const size_t count = std::min(state.untaken, state.kept.size());
    std::vector<std::string> lines(state.kept.end() - static_cast<std::ptrdiff_t>(count),
                                   state.kept.end());
    state.untaken = 0;
    return lines;
}

std::vector<std::string> Log::Recent()
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    return std::vector<std::string>(state.kept.begin(), state.kept.end());
}

void Log::Clear()
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.kept.clear();
    state.untaken = 0;
}

} // namespace bv
