#pragma once
// The one sender of analytics events: each goes to both of our services (AnalyticsService
// with name/value parameters, MetricsService with one text). Events are written only to
// files in the state directory; nothing is sent in a development build or with the player's
// analytics setting off. A file that cannot be written costs one error line in the run's
// log and nothing else: the game never sees the failure.
#include "services/AnalyticsService.h"
#include "services/MetricsService.h"

#include <filesystem>
#include <string>

namespace bv
{

class Analytics
{
public:
    Analytics() = delete;

    /// Sends to both services: names trimmed, parameters in their order.
    static void LogEvent(const std::string& name, const AnalyticsParameters& parameters);
    static void LogEvent(const std::string& name);

    /// The second service's text: {"name":"value",...} in order; values as they stand.
    [[nodiscard]] static std::string BuildParametersText(const AnalyticsParameters& parameters);
    /// Whether events go out at all: a release build with the analytics setting on.
    [[nodiscard]] static bool IsEnabled();

    /// The folder of both files (the app sets the state directory); empty: none, and the
    /// first service reports itself unavailable.
    static void SetDirectory(std::filesystem::path directory);
    [[nodiscard]] static const std::filesystem::path& Directory();

    [[nodiscard]] static AnalyticsService& First();
    [[nodiscard]] static MetricsService& Second();

    /// Reports a failed write to the log unless one was reported already in this run.
    static void ReportFailure(const std::string& what);
    /// Both services and the failure report as at launch (tests).
    static void Reset();
};

} // namespace bv
