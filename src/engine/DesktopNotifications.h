#pragma once
// Notifications on the desktop's notification service (the freedesktop interface
// org.freedesktop.Notifications on the session bus). Posting is immediate: the service has
// no schedule, so whoever wants a notification later keeps the time itself. Without a bus or
// a service on it nothing is shown, one log line says so, and the caller goes on.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace bv
{

class DesktopNotifications
{
public:
    DesktopNotifications() = delete;

    /// Where notifications go; the session bus unless a test puts a stand-in in its place.
    class Sink
    {
    public:
        virtual ~Sink() = default;
        /// The service's id of the shown notification, none when it could not be shown.
        virtual std::optional<uint32_t> Post(const std::string& title, const std::string& body) = 0;
        /// Takes a shown notification down.
        virtual void Close(uint32_t id) = 0;
    };

    /// Shows a notification now; none when there is no service (logged once per run).
    static std::optional<uint32_t> Post(const std::string& title, const std::string& body);
    static void Close(uint32_t id);

    /// Replaces the sink; none: the session bus.
    static void SetSink(std::shared_ptr<Sink> sink);

    /// The application's name the service shows with each notification.
    static constexpr const char* kAppName = "Brickvale";
    /// How long the service keeps a notification on screen, milliseconds; -1: its default.
    static constexpr int32_t kExpireTimeout = -1;
    /// How long one call to the service may take, milliseconds.
    static constexpr int kCallTimeout = 1000;
};

} // namespace bv
