#include "services/NotificationsService.h"

#include "engine/DesktopNotifications.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "foundation/EventManager.h"
#include "progression/Balance.h"
#include "progression/TaskPackRules.h"
#include "progression/User.h"
#include "services/Localization.h"
#include "services/Settings.h"

#include <algorithm>
#include <cmath>

namespace bv
{

void NotificationsService::InitData()
{
    SingletonComponent::InitData();
    CancelAllNotifications();
    m_title = Localization::Get(kTitleKey);
    m_message = Localization::Get(kMessageKey);
    m_packsLoaded = false;
    LoadTimerPacks();
    TakeClockSnapshot();
}

void NotificationsService::LoadTimerPacks()
{
    // Start-up makes this service before the profile is read (and migrated): asking for the
    // profile here would read it too early. The list is taken once the profile is there.
    if (m_packsLoaded || !User::HasInstance() || !User::Instance().IsDataInited())
        return;
    m_packsLoaded = true;
    m_timerPacks.clear();
    const Balance& balance = Balance::Instance();
    for (const std::string& key : User::Instance().TimersTasks())
        if (const TaskPack* pack = balance.TaskPackDictionary.Find(key))
            m_timerPacks.push_back(*pack);
}

void NotificationsService::OnEnable()
{
    if (m_subscribed)
        return;
    m_subscribed = true;
    EventManager::NewTimerTaskHasBeenAddedEvent.Subscribe(this,
                                                          &NotificationsService::OnNewTimerTask);
    EventManager::TimerTaskHasBeenRemovedEvent.Subscribe(this,
                                                         &NotificationsService::OnTimerTaskRemoved);
}

void NotificationsService::OnDisable()
{
    if (!m_subscribed)
        return;
    m_subscribed = false;
    EventManager::NewTimerTaskHasBeenAddedEvent.Unsubscribe(this,
                                                            &NotificationsService::OnNewTimerTask);
    EventManager::TimerTaskHasBeenRemovedEvent.Unsubscribe(
        this, &NotificationsService::OnTimerTaskRemoved);
}

void NotificationsService::Update()
{
    LoadTimerPacks();
    if (m_focused && !m_inBackground && !Engine::IsWindowHidden())
        TakeClockSnapshot();
    PostDue();
}

void NotificationsService::OnApplicationFocus(bool focused)
{
    // The clock is not read here: the server clock may already have heard of the loss and
    // dropped its time. The snapshot of the last focused frame stands.
    m_focused = focused;
}

void NotificationsService::OnApplicationPause(bool paused)
{
    if (paused == m_inBackground)
        return;
    m_inBackground = paused;
    if (!Settings::NotificationsOn())
        return;
    if (paused)
        ScheduleNotifications();
    else
        CancelAllNotifications();
}

void NotificationsService::ScheduleNotifications()
{
    LoadTimerPacks();
    const double now = Time::RealTime();
    for (const TaskPack& pack : m_timerPacks)
        if (const std::optional<int64_t> left = TimeLeft(pack))
            m_pending.push_back({.packKey = pack.name,
                                 .fireAt = now + static_cast<double>(*left),
                                 .posted = false,
                                 .shownId = std::nullopt});
    PostDue();
}

void NotificationsService::CancelAllNotifications()
{
    for (const Pending& pending : m_pending)
        if (pending.shownId)
            DesktopNotifications::Close(*pending.shownId);
    m_pending.clear();
}

void NotificationsService::OnNewTimerTask(const std::string& packKey)
{
    if (!m_packsLoaded)
        return; // the profile's list, read later, has it
    if (const TaskPack* pack = Balance::Instance().TaskPackDictionary.Find(packKey))
        m_timerPacks.push_back(*pack);
}

void NotificationsService::OnTimerTaskRemoved(const TaskPack& pack)
{
    const auto it = std::find_if(m_timerPacks.begin(), m_timerPacks.end(),
                                 [&](const TaskPack& owned) { return owned.name == pack.name; });
    if (it != m_timerPacks.end())
        m_timerPacks.erase(it);
}

void NotificationsService::TakeClockSnapshot()
{
    m_clock = {.serverTime = TaskPackRules::AppTime(),
               .realTime = Time::RealTime(),
               .isConnected = TaskPackRules::IsConnectedToServer()};
}

std::optional<int64_t> NotificationsService::TimeLeft(const TaskPack& pack) const
{
    if (!m_clock.isConnected)
        return std::nullopt;
    const int64_t elapsed =
        static_cast<int64_t>(std::floor(std::max(0.0, Time::RealTime() - m_clock.realTime)));
    const int64_t now = m_clock.serverTime + elapsed;
    const int64_t left = TaskPackRules::EndTimerUnixTime(pack) - now;
    if (left <= 0)
        return std::nullopt;
    // An end further ahead than one cooldown means the clock went back; the box fills one
    // cooldown from now, as its timer shows when the game is back.
    return std::min<int64_t>(left, pack.cooldown);
}

void NotificationsService::PostDue()
{
    const double now = Time::RealTime();
    for (Pending& pending : m_pending)
        if (!pending.posted && pending.fireAt <= now)
        {
            // A service that is not there is told once in the log; the notification is not
            // tried again.
            pending.posted = true;
            pending.shownId = DesktopNotifications::Post(m_title, m_message);
        }
}

} // namespace bv
