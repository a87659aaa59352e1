#pragma once
// The engine's log: plain lines. Written to stderr and to the log file when one is set,
// and kept in memory so that tests and the automation can read what was written.
#include <fmt/core.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace bv
{

enum class LogLevel
{
    Info,
    Warning,
    Error,
};

class Log
{
public:
    static void Write(LogLevel level, std::string_view line);
    template <class... A> static void Info(fmt::format_string<A...> f, A&&... a)
    {
        Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A> static void Warning(fmt::format_string<A...> f, A&&... a)
    {
        Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A> static void Error(fmt::format_string<A...> f, A&&... a)
    {
        Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
    }

    /// The size at which the log file is rolled over (a player's default).
    static constexpr size_t kRollOverBytes = 5 * 1024 * 1024;
    /// How many rolled-over files are kept next to the live one ("brickvale.1.log" is the
    /// newest); the oldest is deleted.
    static constexpr size_t kKeptFiles = 3;

    /// Also appends lines to this file (created with its folder), rolled over at
    /// `rollOverBytes`.
    static void SetFile(const std::filesystem::path& file, size_t rollOverBytes = kRollOverBytes);
    /// Echo to stderr (on by default; tests switch it off).
    static void SetEcho(bool echo);
    /// Lines written since the last call, oldest first.
    [[nodiscard]] static std::vector<std::string> TakeRecent();
    /// Every line kept in memory (the last few thousand).
    [[nodiscard]] static std::vector<std::string> Recent();
    static void Clear();
};

} // namespace bv
