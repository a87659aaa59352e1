/*
 * Turns events into one-line JSON texts, queues them in memory and appends them to a file on
 * request. Activate must come first: before it, and again after Deactivate, reports are dropped
 * and a send does nothing. Both ReportEvent forms and the session line pass through Buffer, which
 * applies this rule and the size limit.
 */
#include "services/MetricsService.h"

#include "engine/Json.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace bv
{

void MetricsService::Activate(const std::string& apiKey, const std::string& options,
                              std::filesystem::path file)
{
    m_file = std::move(file);
    // Set before the Buffer call below, which would otherwise drop the session line.
    m_activated = true;
    // The key itself stays out of the file: the line says only whether the session had one.
    Buffer(Json{{"session", "activated"},
                {"keyed", !apiKey.empty()},
                {"options", Json::parse(options, nullptr, false)}}
               .dump());
}

void MetricsService::Deactivate()
{
    m_activated = false;
    m_buffer.clear();
    m_file.clear();
}

void MetricsService::ReportEvent(const std::string& name, const std::string& parametersText)
{
    Buffer(Json{{"event", name}, {"parameters", parametersText}}.dump());
}

void MetricsService::ReportEvent(const std::string& name)
{
    Buffer(Json{{"event", name}}.dump());
}

void MetricsService::SendEventsBuffer()
{
    if (!m_activated || m_buffer.empty())
        return;
    std::ofstream out(m_file, std::ios::app | std::ios::binary);
    if (out)
    {
        for (const std::string& line : m_buffer)
            out << line << '\n';
        out.flush();
    }
    if (!out)
        throw std::runtime_error(m_file.string() + ": " + std::strerror(errno));
    m_buffer.clear();
}

void MetricsService::Buffer(std::string line)
{
    if (!m_activated)
        return;
    // With 1000 lines waiting, the oldest goes before the new one is added, so the count stays at
    // 1000.
    if (m_buffer.size() >= kMaxBuffered)
        m_buffer.erase(m_buffer.begin());
    m_buffer.push_back(std::move(line));
}

} // namespace bv
