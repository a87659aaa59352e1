/*
 * Passes each event to two services in turn, once the build and the player's setting allow it.
 * Both LogEvent overloads trim the names first, then run each service inside its own guard, so a
 * failure in the first still leaves the second its turn. The services, the folder and the failure
 * flag are static state shared by all callers. SetDirectory has to run before events are logged,
 * since the first service has no file until then.
 */
#include "services/Analytics.h"

#include "engine/Log.h"
#include "online/OnlineSettings.h"
#include "services/Settings.h"

#include <exception>

namespace bv
{

namespace
{
AnalyticsService s_first;
MetricsService s_second;
std::filesystem::path s_directory;
// One flag for both services: after the first reported failure, later ones from either stay silent
// until Reset.
bool s_failureReported = false;

std::string Trim(const std::string& text)
{
    constexpr const char* kBlanks = " \t\r\n\f\v";
    const size_t start = text.find_first_not_of(kBlanks);
    // Text that is empty or all blanks ends here, so the subtraction below never works with npos.
    if (start == std::string::npos)
        return {};
    const size_t end = text.find_last_not_of(kBlanks);
    // For " Level2\n" start is 1 and end is 6, which gives six characters, "Level2".
    return text.substr(start, end - start + 1);
}

AnalyticsParameters Trimmed(const AnalyticsParameters& parameters)
{
    AnalyticsParameters trimmed;
    trimmed.reserve(parameters.size());
    for (const auto& [name, value] : parameters)
        trimmed.emplace_back(Trim(name), value);
    return trimmed;
}

/// Runs one service's part; a failure is the run's one log line at most and never reaches
/// the game.
template <class Send> void Guarded(Send&& send)
{
    // Catches what derives from std::exception; anything else thrown would still reach the caller.
    try
    {
        send();
    }
    catch (const std::exception& error)
    {
        Analytics::ReportFailure(error.what());
    }
}
} // namespace

void Analytics::LogEvent(const std::string& name, const AnalyticsParameters& parameters)
{
    if (!IsEnabled())
        return;
    const std::string eventName = Trim(name);
    const AnalyticsParameters trimmed = Trimmed(parameters);
    Guarded([&] { s_first.LogEvent(eventName, trimmed); });
    Guarded(
        [&]
        {
            s_second.ReportEvent(eventName, BuildParametersText(trimmed));
            s_second.SendEventsBuffer();
        });
}

void Analytics::LogEvent(const std::string& name)
{
    if (!IsEnabled())
        return;
    const std::string eventName = Trim(name);
    Guarded([&] { s_first.LogEvent(eventName); });
    Guarded(
        [&]
        {
            s_second.ReportEvent(eventName);
            s_second.SendEventsBuffer();
        });
}

std::string Analytics::BuildParametersText(const AnalyticsParameters& parameters)
{
    // Every entry brings its trailing comma and the last one is dropped; an empty list stays
    // "{}" rather than losing its opening brace to that drop.
    std::string text = "{";
    for (const auto& [name, value] : parameters)
        text += "\"" + name + "\":\"" + value + "\",";
    // The pairs UserLevel=5 and Money=10 give {"UserLevel":"5","Money":"10"}.
    if (!parameters.empty())
        text.pop_back();
    return text + "}";
}

bool Analytics::IsEnabled()
{
    // Asked again for every event, so a changed setting counts from the next one.
    return !OnlineSettings::Current().IsDevelopmentBuild() && Settings::AnalyticsOn();
}

void Analytics::SetDirectory(std::filesystem::path directory)
{
    s_directory = std::move(directory);
    // Reads s_directory because the parameter has just been moved from. An empty folder must give
    // an empty path, not a bare file name, as the service takes an empty path for unavailable.
    s_first.SetFile(s_directory.empty() ? std::filesystem::path()
                                        : s_directory / AnalyticsService::kFileName);
}

const std::filesystem::path& Analytics::Directory()
{
    return s_directory;
}

AnalyticsService& Analytics::First()
{
    return s_first;
}

MetricsService& Analytics::Second()
{
    return s_second;
}

void Analytics::ReportFailure(const std::string& what)
{
    if (s_failureReported)
        return;
    s_failureReported = true;
    Log::Error("Analytics: events not written ({}); the game goes on without them", what);
}

void Analytics::Reset()
{
    // A fresh service has no file and collection off, so both must be set again before it records
    // anything.
    s_first = AnalyticsService();
    s_second = MetricsService();
    s_directory.clear();
    s_failureReported = false;
}

} // namespace bv
