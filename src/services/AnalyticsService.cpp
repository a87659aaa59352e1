/*
 * Records events and settings as JSON lines at the end of one file. Each recording method builds
 * its object and hands the text to Append, which drops it while collection is off and otherwise
 * writes it at once. Write failures leave as std::runtime_error, so callers must be ready to catch
 * them.
 */
#include "services/AnalyticsService.h"

#include "engine/Json.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace bv
{

namespace
{
/// Appends one line and makes sure it reached the file (a full disk shows at the flush).
void AppendLine(const std::filesystem::path& file, const std::string& line)
{
    if (file.empty())
        throw std::runtime_error("no analytics file");
    // Opened anew for each line, so no handle stays open between events; binary mode keeps '\n' as
    // a single byte on Windows too.
    std::ofstream out(file, std::ios::app | std::ios::binary);
    if (!out)
        throw std::runtime_error(file.string() + ": " + std::strerror(errno));
    out << line << '\n';
    out.flush();
    if (!out)
        throw std::runtime_error(file.string() + ": " + std::strerror(errno));
}
} // namespace

void AnalyticsService::SetFile(std::filesystem::path file)
{
    m_file = std::move(file);
}

std::string AnalyticsService::CheckDependencies() const
{
    if (m_file.empty())
        return "NoFile";
    std::error_code ec;
    // The error_code form reports failure without throwing. Its bool result is false for a folder
    // that already exists, so ec is tested instead.
    std::filesystem::create_directories(m_file.parent_path(), ec);
    if (ec)
        return "FolderUnavailable: " + ec.message();
    return kAvailable;
}

void AnalyticsService::SetCollectionEnabled(bool enabled)
{
    m_collectionEnabled = enabled;
}

void AnalyticsService::SetReportUncaughtExceptionsAsFatal(bool fatal)
{
    Append(Json{{"setting", "uncaughtExceptionsFatal"}, {"value", fatal}}.dump());
}

void AnalyticsService::SetUserProperty(const std::string& name, const std::string& value)
{
    Append(Json{{"userProperty", name}, {"value", value}}.dump());
}

void AnalyticsService::SetUserId(const std::string& id)
{
    Append(Json{{"userId", id}}.dump());
}

void AnalyticsService::LogEvent(const std::string& name, const AnalyticsParameters& parameters)
{
    // Starts as an object so that an empty list is written as {} and not null. If a name repeats,
    // the later value replaces the earlier.
    Json values = Json::object();
    for (const auto& [key, value] : parameters)
        values[key] = value;
    Append(Json{{"event", name}, {"parameters", std::move(values)}}.dump());
}

void AnalyticsService::LogEvent(const std::string& name)
{
    Append(Json{{"event", name}}.dump());
}

void AnalyticsService::Append(const std::string& line) const
{
    // A platform's service drops what it is handed while collection is off; so does ours.
    if (!m_collectionEnabled)
        return;
    // Reached with no file set, this throws; with collection off the missing file goes unnoticed.
    AppendLine(m_file, line);
}

} // namespace bv
