#pragma once
// The second of our two analytics services: events with one text of parameters, buffered in
// memory and appended as JSON lines to its own file in the state directory when asked to
// send. Nothing is kept before activation, and nothing leaves the machine.
#include <filesystem>
#include <string>
#include <vector>

namespace bv
{

class MetricsService
{
public:
    static constexpr const char* kFileName = "analytics-metrics.jsonl";
    /// Lines kept while the file cannot be written; older ones go first.
    static constexpr size_t kMaxBuffered = 1000;

    /// Starts the service on this file with its key and options (kept in the session line).
    void Activate(const std::string& apiKey, const std::string& options,
                  std::filesystem::path file);
    void Deactivate();
    [[nodiscard]] bool IsActivated() const { return m_activated; }

    /// Buffers {"event": name, "parameters": text}; nothing before activation.
    void ReportEvent(const std::string& name, const std::string& parametersText);
    void ReportEvent(const std::string& name);
    /// Appends the buffered lines to the file. Throws std::runtime_error when they cannot be
    /// written; they stay buffered for the next send.
    void SendEventsBuffer();
    [[nodiscard]] size_t BufferedCount() const { return m_buffer.size(); }

private:
    void Buffer(std::string line);

    std::filesystem::path m_file;
    std::vector<std::string> m_buffer;
    bool m_activated = false;
};

} // namespace bv
