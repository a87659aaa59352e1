// The desktop's notification service when it is not there: no session bus, or a bus without
// the service. Nothing is shown, the caller goes on, and the log says so once, not at every
// notification.
#include "support/EngineFixture.h"

#include "engine/DesktopNotifications.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace bv::test
{
namespace
{

/// Sets an environment variable for one scope, or removes it (none).
class ScopedEnv
{
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

size_t CountLines(const std::string& part)
{
    size_t count = 0;
    for (const std::string& line : Log::Recent())
        count += line.find(part) != std::string::npos ? 1 : 0;
    return count;
}

class DesktopNotificationsTest : public EngineTest
{
protected:
    void TearDown() override
    {
        DesktopNotifications::SetSink(nullptr);
        EngineTest::TearDown();
    }
};

TEST_F(DesktopNotificationsTest, WithoutAServiceNothingIsShownAndTheLogSaysSoOnce)
{
    struct Case
    {
        const char* name;
        std::optional<std::string> busAddress;
        std::optional<std::string> runtimeDir;
    };
    const Case cases[] = {
        {"no bus at all", std::nullopt, std::nullopt},
        {"a bus address nobody listens on", "unix:path=/nonexistent/brickvale-test-bus",
         std::nullopt},
        {"a runtime folder without a bus", std::nullopt, "/nonexistent/brickvale-runtime"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", c.busAddress);
        ScopedEnv runtime("XDG_RUNTIME_DIR", c.runtimeDir);
        DesktopNotifications::SetSink(nullptr); // a fresh connection attempt
        Log::Clear();

        EXPECT_EQ(DesktopNotifications::Post("title", "body"), std::nullopt);
        EXPECT_EQ(DesktopNotifications::Post("title", "body"), std::nullopt);
        DesktopNotifications::Close(7);
        EXPECT_EQ(CountLines("Notifications: no notification service"), 1u);
    }
}

} // namespace
} // namespace bv::test
