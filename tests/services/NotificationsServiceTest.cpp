// The timer boxes' notifications: posted on the desktop's service once a pack's remaining
// time has passed in the background, taken from the clock as it stood before the focus went
// (the server clock drops its time with the focus), cancelled when the window is back, and
// nothing at all with the setting off, for an ended pack or without a verified clock.
#include "games/common/GameFixture.h"

#include "engine/DesktopNotifications.h"
#include "engine/Engine.h"
#include "foundation/EventManager.h"
#include "foundation/RunState.h"
#include "progression/Balance.h"
#include "progression/TaskPackRules.h"
#include "progression/User.h"
#include "services/Localization.h"
#include "services/NotificationsService.h"
#include "services/Settings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace bv::test
{
namespace
{

constexpr int64_t kNow = 1'900'000'000;
constexpr int kFramesPerSecond = 60; // the headless step

/// Records what the game shows and takes down.
class StandInSink final : public DesktopNotifications::Sink
{
public:
    std::optional<uint32_t> Post(const std::string& title, const std::string& body) override
    {
        posted.push_back(title + "|" + body);
        return ++m_lastId;
    }
    void Close(uint32_t id) override { closed.push_back(id); }

    std::vector<std::string> posted;
    std::vector<uint32_t> closed;

private:
    uint32_t m_lastId = 0;
};

class NotificationsServiceTest : public GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        m_sink = std::make_shared<StandInSink>();
        DesktopNotifications::SetSink(m_sink);
        ClockService& clock = RunState::Current().clock;
        clock.appTime = [this] { return m_connected ? m_time : 0; };
        clock.isConnected = [this] { return m_connected; };
        (void)User::Instance();
    }
    void TearDown() override
    {
        Engine::SetWindowHidden(false);
        DesktopNotifications::SetSink(nullptr);
        GameTest::TearDown();
    }

    /// The owned timer pack `key` with this much time left on the clock (negative: ended).
    void SetTimeLeft(const std::string& key, int64_t seconds)
    {
        TaskPackRules::SetEndTimerUnixTime(Balance::Instance().GetTaskPack(key), m_time + seconds);
    }

    /// The window goes as a desktop sends it: focus first (the server clock drops its time
    /// there), then the window is hidden.
    void LeaveForeground()
    {
        Engine::SendApplicationFocus(false);
        m_connected = false;
        StepFrames(1);
        Engine::SetWindowHidden(true);
    }
    void ComeBack()
    {
        Engine::SetWindowHidden(false);
        Engine::SendApplicationFocus(true);
        StepFrames(1);
    }
    void WaitSeconds(int seconds) { StepFrames(int64_t{seconds} * kFramesPerSecond); }

    static NotificationsService& Service()
    {
        NotificationsService& service = NotificationsService::Instance();
        StepFrames(1);
        return service;
    }

    [[nodiscard]] static std::string Expected()
    {
        return Localization::Get(NotificationsService::kTitleKey) + "|" +
               Localization::Get(NotificationsService::kMessageKey);
    }

    std::shared_ptr<StandInSink> m_sink;
    int64_t m_time = kNow;
    bool m_connected = true;
};

TEST_F(NotificationsServiceTest, APackWithNinetySecondsLeftIsPostedNinetySecondsAfterMinimising)
{
    ASSERT_EQ(User::Instance().TimersTasks(), (std::vector<std::string>{"Wooden", "Silver"}));
    SetTimeLeft("Wooden", 90);
    SetTimeLeft("Silver", -5); // already ended: no notification
    (void)Service();

    LeaveForeground();
    WaitSeconds(89);
    EXPECT_TRUE(m_sink->posted.empty());
    WaitSeconds(2);
    ASSERT_EQ(m_sink->posted, std::vector<std::string>{Expected()});
    EXPECT_NE(Expected(), std::string(NotificationsService::kTitleKey) + "|" +
                              NotificationsService::kMessageKey); // real texts, not keys

    ComeBack();
    EXPECT_EQ(m_sink->closed, std::vector<uint32_t>{1});
    EXPECT_TRUE(Service().PendingNotifications().empty());
}

TEST_F(NotificationsServiceTest, ComingBackEarlyCancelsWhatWasNotYetPosted)
{
    SetTimeLeft("Wooden", 90);
    SetTimeLeft("Silver", 30);
    (void)Service();

    LeaveForeground();
    WaitSeconds(31);
    ASSERT_EQ(m_sink->posted.size(), 1u);
    ComeBack();
    EXPECT_EQ(m_sink->closed, std::vector<uint32_t>{1});
    WaitSeconds(120);
    EXPECT_EQ(m_sink->posted.size(), 1u);
}

TEST_F(NotificationsServiceTest, NoNotificationWithTheSettingOffAnEndedPackOrNoVerifiedClock)
{
    struct Case
    {
        const char* name;
        bool notificationsOn;
        bool clockVerified;
        int64_t timeLeft;
    };
    const Case cases[] = {
        {"setting off", false, true, 10},
        {"ended pack", true, true, 0},
        {"unsynchronised clock", true, false, 10},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_sink->posted.clear();
        m_sink->closed.clear();
        Settings::SetNotificationsOn(c.notificationsOn);
        m_connected = c.clockVerified;
        SetTimeLeft("Wooden", c.timeLeft);
        SetTimeLeft("Silver", -1);
        (void)Service();

        LeaveForeground();
        WaitSeconds(20);
        EXPECT_TRUE(m_sink->posted.empty());
        EXPECT_TRUE(Service().PendingNotifications().empty());
        ComeBack();
        EXPECT_TRUE(m_sink->closed.empty());
        m_connected = true;
    }
}

TEST_F(NotificationsServiceTest, WithTheSettingOffWhatIsPendingIsNotCancelled)
{
    SetTimeLeft("Wooden", 60);
    SetTimeLeft("Silver", -1);
    (void)Service();
    LeaveForeground();
    Settings::SetNotificationsOn(false);
    ComeBack();
    EXPECT_EQ(Service().PendingNotifications().size(), 1u);
    EXPECT_TRUE(m_sink->closed.empty());
}

TEST_F(NotificationsServiceTest, ThePackListFollowsTheProfilesTimerPacks)
{
    NotificationsService& service = Service();
    auto names = [&]
    {
        std::vector<std::string> list;
        for (const TaskPack& pack : service.TimerPacks())
            list.push_back(pack.name);
        return list;
    };
    ASSERT_EQ(names(), (std::vector<std::string>{"Wooden", "Silver"}));

    User::Instance().AddTimerTask("SuperGold");
    EventManager::TimerTaskHasBeenRemovedEvent.SafeInvoke(
        Balance::Instance().GetTaskPack("Wooden"));
    EventManager::NewTimerTaskHasBeenAddedEvent.SafeInvoke(std::string("NoSuchPack"));
    EXPECT_EQ(names(), (std::vector<std::string>{"Silver", "SuperGold"}));
}

} // namespace
} // namespace bv::test
