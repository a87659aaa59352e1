#pragma once
// Tells the player, while the game is minimised or hidden, that a timer box has filled up:
// on going to the background each owned timer pack whose timer still runs gets one
// notification, posted on the desktop's notification service once its remaining time has
// passed; coming back cancels those still pending and takes down those shown. Both follow
// the notifications setting: with it off nothing is posted and nothing is cancelled.
//
// The pack timers run on the server clock, which loses its verified time together with the
// window's focus, one step before the window is hidden. The remaining times are therefore
// taken from the clock as it stood at the last foreground frame, advanced by the real time
// gone by since; a clock that was not verified then gives no notification at all.
#include "foundation/SingletonComponent.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bv
{

struct TaskPack;

class NotificationsService : public SingletonComponent<NotificationsService>
{
public:
    /// Cancels everything pending and takes the profile's owned timer packs.
    void InitData() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Remembers the clock while in the foreground; posts what is due.
    void Update() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;

    static constexpr const char* kTitleKey = "localNotification_timer_title";
    static constexpr const char* kMessageKey = "localNotification_timer_message";

    /// One notification waiting for its time (real seconds since start-up).
    struct Pending
    {
        std::string packKey;
        double fireAt = 0.0;
        bool posted = false;
        std::optional<uint32_t> shownId; // the service's id once shown
    };

    [[nodiscard]] const std::vector<TaskPack>& TimerPacks() const { return m_timerPacks; }
    [[nodiscard]] const std::vector<Pending>& PendingNotifications() const { return m_pending; }

    /// The application went to the background: one notification per running pack timer.
    void ScheduleNotifications();
    /// Drops the pending notifications and takes down those shown.
    void CancelAllNotifications();

private:
    /// The server clock as it stood at the last frame with the window in front and focused.
    struct ClockSnapshot
    {
        int64_t serverTime = 0;
        double realTime = 0.0;
        bool isConnected = false;
    };

    void OnNewTimerTask(const std::string& packKey);
    void OnTimerTaskRemoved(const TaskPack& pack);
    void LoadTimerPacks();
    void TakeClockSnapshot();
    /// Seconds until the pack's timer ends by the snapshot's clock; none when it has ended or
    /// the clock was not verified.
    [[nodiscard]] std::optional<int64_t> TimeLeft(const TaskPack& pack) const;
    void PostDue();

    std::vector<TaskPack> m_timerPacks;
    std::vector<Pending> m_pending;
    std::string m_title;
    std::string m_message;
    ClockSnapshot m_clock;
    bool m_focused = true;
    bool m_inBackground = false;
    bool m_subscribed = false;
    bool m_packsLoaded = false;
};

} // namespace bv
