#include "engine/Log.h"

#include <chrono>
#include <cstdio>
#include <deque>
#include <fstream>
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
    std::ofstream stream;
    std::deque<std::string> kept;
    // How many of the kept lines TakeRecent has not handed out yet.
    size_t untaken = 0;
};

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

std::string UtcTimestamp()
{
    const auto now = std::chrono::system_clock::now();
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char text[64];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                  static_cast<int>(ms % 1000));
    return text;
}

} // namespace

void Log::Write(LogLevel level, std::string_view line)
{
    // Logging is used on failure paths; it must never become a failure of its own.
    try
    {
        std::string text;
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
        if (state.stream.is_open())
        {
            state.stream << UtcTimestamp() << ' ' << text << '\n';
            state.stream.flush();
        }
        state.kept.push_back(std::move(text));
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

void Log::SetFile(const std::filesystem::path& file)
{
    try
    {
        LogState& state = State();
        std::lock_guard lock(state.mutex);
        state.stream.close();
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
        state.stream.open(file, std::ios::app);
        if (!state.stream.is_open() && state.echo)
        {
            std::fprintf(stderr, "[W] Log: cannot open %s\n", file.string().c_str());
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
