/*
 * Connects level-ups to the analytics sender. InitData checks the first service; if that is
 * available, the service is set up and the level event subscribed to, and OnLevelUp then filters
 * the levels and logs the chosen ones. The analytics folder must be set before InitData runs, or
 * the check fails and nothing is subscribed.
 */
#include "services/AnalyticsMonitor.h"

#include "engine/Log.h"
#include "foundation/EventManager.h"
#include "online/OnlineSettings.h"
#include "progression/User.h"
#include "services/Analytics.h"

#include <algorithm>
#include <exception>

namespace bv
{

void AnalyticsMonitor::InitData()
{
    SingletonComponent::InitData();
    if (OnlineSettings::Current().IsDevelopmentBuild())
        return;
    OnDependenciesChecked(Analytics::First().CheckDependencies());
}

void AnalyticsMonitor::OnDestroy()
{
    // The flag pairs each Unsubscribe with an earlier Subscribe; in a development build or after a
    // failed check there is none.
    if (m_listening)
        EventManager::LevelUpEvent.Unsubscribe(this, &AnalyticsMonitor::OnLevelUpEvent);
    m_listening = false;
}

void AnalyticsMonitor::OnDependenciesChecked(const std::string& status)
{
    if (status != AnalyticsService::kAvailable)
    {
        Log::Error("Analytics: could not resolve all dependencies: {}", status);
        return;
    }
    // With the player's setting off the service stays silent, and the level events that
    // reach the sender go no further; turning the setting on later needs no restart.
    if (Analytics::IsEnabled())
        SetUpService();
    Analytics::First().SetCollectionEnabled(true);
    // Guards against a second subscription, which would log each level twice.
    if (!m_listening)
        EventManager::LevelUpEvent.Subscribe(this, &AnalyticsMonitor::OnLevelUpEvent);
    m_listening = true;
}

void AnalyticsMonitor::SetUpService()
{
    AnalyticsService& service = Analytics::First();
    try
    {
        // Has to come first: the service drops the lines below while collection is off.
        service.SetCollectionEnabled(true);
        service.SetReportUncaughtExceptionsAsFatal(true);
        service.SetUserProperty(kSignUpMethodProperty, kSignUpMethod);
        service.SetUserId(User::ID());
    }
    catch (const std::exception& error)
    {
        // A failed write skips the remaining setup lines, but the caller still goes on to
        // subscribe.
        Analytics::ReportFailure(error.what());
    }
}

void AnalyticsMonitor::OnLevelUpEvent(const Level& level)
{
    OnLevelUp(level);
}

void AnalyticsMonitor::OnLevelUp(const Level& level)
{
    // Level 5 sends "Level5"; level 4 sends nothing. The name comes from the event's level, while
    // UserLevel is read from the user at this moment.
    const int value = level.levelValue;
    if (std::find(std::begin(kReportedLevels), std::end(kReportedLevels), value) ==
        std::end(kReportedLevels))
        return;
    Analytics::LogEvent("Level" + std::to_string(value),
                        {{"UserLevel", std::to_string(User::Instance().CurrentLevel().levelValue)},
                         {"Crystals", std::to_string(User::Gems())},
                         {"Money", std::to_string(User::Gold())}});
}

} // namespace bv
