/*
 * Shows and withdraws desktop notifications by D-Bus method calls, behind a sink that can be
 * swapped. The static functions forward to the current sink, and a session bus sink is made on
 * first use if none was set. That sink connects when something is posted, keeps the connection for
 * later calls and replaces it once it is lost. Posting blocks for the service's answer because the
 * answer carries the id that closing needs, while closing sends its message without waiting.
 * Failures come back as an empty result, and a sink logs only the first one it reports.
 */
#include "engine/DesktopNotifications.h"

#include "engine/Log.h"

#include <dbus/dbus.h>

#include <cstdlib>
#include <filesystem>

namespace bv
{

namespace
{
constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";

/// The session bus's address from the environment, else the user's runtime folder; none
/// rather than letting the library launch a bus of its own.
std::optional<std::string> SessionBusAddress()
{
    // A variable that is set but empty counts as unset, here and for the runtime folder below.
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
        return std::string(address);
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
    {
        const std::filesystem::path socket = std::filesystem::path(runtime) / "bus";
        std::error_code ec;
        // The error_code form keeps an unreadable folder from throwing. With a runtime folder of
        // /run/user/1000 the result is "unix:path=/run/user/1000/bus".
        if (std::filesystem::exists(socket, ec))
            return "unix:path=" + socket.string();
    }
    return std::nullopt;
}

// Owns one private bus connection. The pointer is null until a connection has been opened and
// registered, and again after a failed attempt, so each Post may try anew.
class SessionBusSink final : public DesktopNotifications::Sink
{
public:
    ~SessionBusSink() override
    {
        if (m_connection)
        {
            // libdbus requires a private connection to be closed before its last reference is
            // dropped.
            dbus_connection_close(m_connection);
            dbus_connection_unref(m_connection);
        }
    }

    std::optional<uint32_t> Post(const std::string& title, const std::string& body) override
    {
        if (!Connect())
            return std::nullopt;
        // The arguments below must follow Notify's signature, susssasa{sv}i: application name,
        // replaced id, icon, summary, text, actions, hints, timeout. A changed order or type makes
        // the service refuse the call.
        DBusMessage* message = dbus_message_new_method_call(kService, kPath, kInterface, "Notify");
        if (!message)
            return std::nullopt;
        const char* appName = DesktopNotifications::kAppName;
        // Zero asks for a new notification instead of replacing one already shown.
        const dbus_uint32_t replacesId = 0;
        const char* icon = "";
        const char* summary = title.c_str();
        const char* text = body.c_str();
        const dbus_int32_t timeout = DesktopNotifications::kExpireTimeout;

        DBusMessageIter args;
        DBusMessageIter actions;
        DBusMessageIter hints;
        dbus_message_iter_init_append(message, &args);
        // For strings libdbus wants the address of a char pointer, which is why each value sits in
        // a local variable first.
        dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &appName);
        dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replacesId);
        dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &icon);
        dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &summary);
        dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &text);
        // Actions and hints are empty, but the signature still demands both arrays, so each is
        // opened and closed with its element type.
        dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &actions);
        dbus_message_iter_close_container(&args, &actions);
        dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints);
        dbus_message_iter_close_container(&args, &hints);
        dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &timeout);

        DBusError error;
        dbus_error_init(&error);
        // Blocks the calling thread for up to kCallTimeout, 1000 ms. A timeout and an error reply
        // both come back as null with error filled in.
        DBusMessage* reply = dbus_connection_send_with_reply_and_block(
            m_connection, message, DesktopNotifications::kCallTimeout, &error);
        dbus_message_unref(message);
        if (!reply)
        {
            // ReportOnce receives its own string copy, and the error that owns the message is
            // freed only afterwards.
            ReportOnce(error.message ? error.message : "no answer");
            dbus_error_free(&error);
            return std::nullopt;
        }
        dbus_uint32_t id = 0;
        // A reply that does not carry a single uint32 makes this false and fills error, which is
        // why error is freed on this path too.
        const bool read =
            dbus_message_get_args(reply, &error, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
        dbus_message_unref(reply);
        dbus_error_free(&error);
        if (!read)
            return std::nullopt;
        return id;
    }

    void Close(uint32_t id) override
    {
        // Closing does not open a connection; without one the call does nothing.
        if (!m_connection)
            return;
        DBusMessage* message =
            dbus_message_new_method_call(kService, kPath, kInterface, "CloseNotification");
        if (!message)
            return;
        const dbus_uint32_t value = id;
        dbus_message_append_args(message, DBUS_TYPE_UINT32, &value, DBUS_TYPE_INVALID);
        // Nobody waits for the answer: a notification the player already dismissed is gone
        // either way.
        dbus_connection_send(m_connection, message, nullptr);
        // Sending only puts the message in the connection's queue; the flush writes it out before
        // this returns.
        dbus_connection_flush(m_connection);
        dbus_message_unref(message);
    }

private:
    // Reuses a live connection, drops a lost one and otherwise opens a new one. When it returns
    // true, m_connection is open and registered.
    bool Connect()
    {
        if (m_connection && dbus_connection_get_is_connected(m_connection))
            return true;
        if (m_connection)
        {
            // The connection is already disconnected here, so releasing the reference is enough.
            dbus_connection_unref(m_connection);
            m_connection = nullptr;
        }
        const std::optional<std::string> address = SessionBusAddress();
        if (!address)
        {
            ReportOnce("no session bus");
            return false;
        }
        DBusError error;
        dbus_error_init(&error);
        m_connection = dbus_connection_open_private(address->c_str(), &error);
        // The bus accepts other messages only after registration. A refusal clears the pointer, so
        // the check below handles both a failed open and a failed registration, with the reason
        // still in error.
        if (m_connection && !dbus_bus_register(m_connection, &error))
        {
            dbus_connection_close(m_connection);
            dbus_connection_unref(m_connection);
            m_connection = nullptr;
        }
        if (!m_connection)
        {
            ReportOnce(error.message ? error.message : "the session bus refused us");
            dbus_error_free(&error);
            return false;
        }
        // The game decides when it ends; a bus that goes away must not end it.
        dbus_connection_set_exit_on_disconnect(m_connection, FALSE);
        return true;
    }

    // The flag belongs to the sink and is not reset by a later success, so repeated posts without
    // a service do not fill the log.
    void ReportOnce(const std::string& why)
    {
        if (m_reported)
            return;
        m_reported = true;
        Log::Info("Notifications: no notification service on the session bus ({}); the game "
                  "goes on without them",
                  why);
    }

    DBusConnection* m_connection = nullptr;
    bool m_reported = false;
};

std::shared_ptr<DesktopNotifications::Sink> s_sink;

DesktopNotifications::Sink& CurrentSink()
{
    // This also runs after SetSink was given null: the next call makes a fresh session bus sink,
    // with its own connection and its own log flag.
    if (!s_sink)
        s_sink = std::make_shared<SessionBusSink>();
    return *s_sink;
}
} // namespace

std::optional<uint32_t> DesktopNotifications::Post(const std::string& title,
                                                   const std::string& body)
{
    return CurrentSink().Post(title, body);
}

void DesktopNotifications::Close(uint32_t id)
{
    CurrentSink().Close(id);
}

void DesktopNotifications::SetSink(std::shared_ptr<Sink> sink)
{
    // Dropping the last reference to a session bus sink closes its connection. Ids handed out by
    // the old sink go to the new one if they are closed later.
    s_sink = std::move(sink);
}

} // namespace bv
