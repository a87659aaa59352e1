#pragma once
// The first of our two analytics services: events with name/value parameters, one JSON line
// per event appended to its file in the state directory. It stands where a phone's analytics
// platform would, with the same operations (availability check, collection switch, user
// property, user id, crash switch), and nothing it records leaves the machine.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace bv
{

/// Event parameters in the order they are sent.
using AnalyticsParameters = std::vector<std::pair<std::string, std::string>>;

class AnalyticsService
{
public:
    static constexpr const char* kFileName = "analytics-events.jsonl";
    static constexpr const char* kAvailable = "Available";

    /// The file the lines go to; empty: the service is unavailable.
    void SetFile(std::filesystem::path file);
    [[nodiscard]] const std::filesystem::path& File() const { return m_file; }

    /// "Available" when the file's folder exists or could be made, else what stands in the
    /// way.
    [[nodiscard]] std::string CheckDependencies() const;
    void SetCollectionEnabled(bool enabled);
    [[nodiscard]] bool IsCollectionEnabled() const { return m_collectionEnabled; }
    /// Uncaught exceptions reported as fatal crashes (recorded with the session's lines).
    void SetReportUncaughtExceptionsAsFatal(bool fatal);
    void SetUserProperty(const std::string& name, const std::string& value);
    void SetUserId(const std::string& id);
    /// One line {"event": name, "parameters": {name: value ...}}; nothing while collection
    /// is off. Throws std::runtime_error when the line cannot be written.
    void LogEvent(const std::string& name, const AnalyticsParameters& parameters);
    void LogEvent(const std::string& name);

private:
    void Append(const std::string& line) const;

    std::filesystem::path m_file;
    bool m_collectionEnabled = false;
};

} // namespace bv
