/*
 * Turns game events into a numbered journal of text entries and hands it to the profile uploader.
 * Each handler formats its argument and calls AddEvent, which numbers the entry from a counter in
 * the store and appends it to m_events. A send starts when the journal reaches MAX_EVENTS or when
 * the application is paused. m_uploadedEvents holds a copy of what was sent until the success
 * callback removes those entries from the journal. The ProfileEvent JSON conversions are defined
 * here too.
 */
#include "progression/snapshot/ProfileEventsMonitor.h"

#include "foundation/RunState.h"

#include "engine/Log.h"
#include "foundation/EventManager.h"
#include "progression/Achievement.h"
#include "progression/Feature.h"
#include "progression/Game.h"
#include "progression/Level.h"
#include "progression/Task.h"
#include "progression/User.h"
#include "progression/snapshot/ProfileMap.h"
#include "store/Data.h"

#include <fmt/format.h>

#include <ctime>

namespace bv
{

// --- ProfileEvent -------------------------------------------------------------------------

Json ProfileEvent::ToJson() const
{
    return Json{{"num", num}, {"name", name}, {"val", val}, {"time", time}};
}

std::optional<ProfileEvent> ProfileEvent::FromJson(const Json& json)
{
    const std::optional<int> num = JsonGet<int>(json, "num");
    const std::optional<std::string> name = JsonGet<std::string>(json, "name");
    const std::optional<std::string> val = JsonGet<std::string>(json, "val");
    const std::optional<std::string> time = JsonGet<std::string>(json, "time");
    // All four members are required, so an entry with even one missing is rejected whole instead
    // of being filled with defaults.
    if (!num || !name || !val || !time)
        return std::nullopt;
    return ProfileEvent{*num, *name, *val, *time};
}

// --- Life cycle ---------------------------------------------------------------------------

void ProfileEventsMonitor::InitData()
{
    SingletonComponent::InitData();
    Subscribe(true);
}

void ProfileEventsMonitor::OnDestroy()
{
    // Handlers are detached before the lists are cleared, so no later event can append to the
    // journal. Entries still unsent are dropped here, while the counter in the store keeps its
    // value.
    Subscribe(false);
    m_events.clear();
    m_uploadedEvents.reset();
}

void ProfileEventsMonitor::OnApplicationPause(bool paused)
{
    // Sends a journal that is still shorter than MAX_EVENTS; resuming does nothing.
    if (paused)
        SendProfileIfThereAreEvents();
}

void ProfileEventsMonitor::Subscribe(bool state)
{
    // Makes repeated calls harmless: a second Subscribe(true) returns here instead of registering
    // the handlers again, which could journal one change twice.
    if (state == isSubscrubed)
        return;
    isSubscrubed = state;
    using M = ProfileEventsMonitor;
    // Both branches must list the same event and handler pairs. A handler added only to the first
    // would stay registered after OnDestroy.
    if (state)
    {
        EventManager::GoldHadBeenChangedOnEvent.Subscribe(this, &M::OnGoldChanged);
        EventManager::GemsHadBeenChangedOnEvent.Subscribe(this, &M::OnGemsChanged);
        EventManager::ExpHadBeenChangedOnEvent.Subscribe(this, &M::OnExpChanged);
        EventManager::NewTasksHadBeenAddedEvent.Subscribe(this, &M::OnTasksAdded);
        EventManager::CompleteTaskEvent.Subscribe(this, &M::OnTaskCompleted);
        EventManager::GameHasBeenAddedEvent.Subscribe(this, &M::OnGameAdded);
        EventManager::LevelUpEvent.Subscribe(this, &M::OnLevelUp);
        EventManager::NewTimerTaskHasBeenAddedEvent.Subscribe(this, &M::OnTimerTaskAdded);
        EventManager::FeatureHasBeenBoughtEvent.Subscribe(this, &M::OnFeatureBought);
        EventManager::AchievementCompletedEvent.Subscribe(this, &M::OnAchievementCompleted);
        EventManager::AchievementWasAwardedEvent.Subscribe(this, &M::OnAchievementAwarded);
        EventManager::TutorialScenarioStartEvent.Subscribe(this, &M::OnTutorialStarted);
        EventManager::TutorialScenarioEndEvent.Subscribe(this, &M::OnTutorialEnded);
    }
    else
    {
        EventManager::GoldHadBeenChangedOnEvent.Unsubscribe(this, &M::OnGoldChanged);
        EventManager::GemsHadBeenChangedOnEvent.Unsubscribe(this, &M::OnGemsChanged);
        EventManager::ExpHadBeenChangedOnEvent.Unsubscribe(this, &M::OnExpChanged);
        EventManager::NewTasksHadBeenAddedEvent.Unsubscribe(this, &M::OnTasksAdded);
        EventManager::CompleteTaskEvent.Unsubscribe(this, &M::OnTaskCompleted);
        EventManager::GameHasBeenAddedEvent.Unsubscribe(this, &M::OnGameAdded);
        EventManager::LevelUpEvent.Unsubscribe(this, &M::OnLevelUp);
        EventManager::NewTimerTaskHasBeenAddedEvent.Unsubscribe(this, &M::OnTimerTaskAdded);
        EventManager::FeatureHasBeenBoughtEvent.Unsubscribe(this, &M::OnFeatureBought);
        EventManager::AchievementCompletedEvent.Unsubscribe(this, &M::OnAchievementCompleted);
        EventManager::AchievementWasAwardedEvent.Unsubscribe(this, &M::OnAchievementAwarded);
        EventManager::TutorialScenarioStartEvent.Unsubscribe(this, &M::OnTutorialStarted);
        EventManager::TutorialScenarioEndEvent.Unsubscribe(this, &M::OnTutorialEnded);
    }
}

// --- Journal ------------------------------------------------------------------------------

int ProfileEventsMonitor::EventsCount()
{
    return Data::GetInt(kEventsCountKey);
}

// Takes the current counter as the entry's number and stores the next one at once, so numbering
// continues after a restart although m_events starts empty. With a stored count of 41, the entry
// gets 41 and the store then holds 42.
void ProfileEventsMonitor::AddEvent(const std::string& name, const std::string& value)
{
    const int num = EventsCount();
    m_events.push_back(ProfileEvent{num, name, value, NowText()});
    Data::SetInt(num + 1, kEventsCountKey);
    // While a sent copy is pending, no further send starts from here and the journal may grow past
    // MAX_EVENTS. The size is checked again on the next added entry.
    if (static_cast<int>(m_events.size()) >= MAX_EVENTS && !m_uploadedEvents)
        SendProfileIfThereAreEvents();
}

void ProfileEventsMonitor::SendProfileIfThereAreEvents()
{
    if (m_events.empty())
        return;
    // The copy is taken before upload is called, because a callback that ran immediately would
    // otherwise find nothing pending and leave the journal untouched.
    m_uploadedEvents = m_events;
    // The reply may come after the monitor is gone, so the callback holds a Ref and checks it
    // instead of capturing this.
    Ref<ProfileEventsMonitor> self = RefAs<ProfileEventsMonitor>();
    UploadCallback onSuccess = [self](const WebRequest& request)
    {
        if (self.IsValid())
            self->OnProfileHasBeenUpdated(request);
    };
    const auto& upload = RunState::Current().profileUpload.upload;
    if (!upload)
    {
        Log::Info("Update Profile Error: no uploader");
        // Clears the pending mark, which would otherwise stop AddEvent from starting sends. The
        // entries stay in m_events for the next attempt.
        m_uploadedEvents.reset();
        return;
    }
    upload(std::move(onSuccess));
}

void ProfileEventsMonitor::OnProfileHasBeenUpdated(const WebRequest& /*request*/)
{
    if (!m_uploadedEvents || m_uploadedEvents->empty() || m_events.empty())
        return;
    // Entries are appended at the back, so the sent ones are at the front. If 20 were copied and 3
    // arrived during the upload, the first 20 of 23 are erased and 3 remain. The minimum keeps the
    // erase within the list.
    const size_t sent = std::min(m_uploadedEvents->size(), m_events.size());
    m_events.erase(m_events.begin(), m_events.begin() + static_cast<std::ptrdiff_t>(sent));
    m_uploadedEvents.reset();
    Log::Info("Profile was updated!");
}

// --- Texts --------------------------------------------------------------------------------

std::string ProfileEventsMonitor::TaskText(const Task& task)
{
    const TextsService& texts = RunState::Current().texts;
    const std::string name = texts.taskName ? texts.taskName(task) : task.nameKey;
    return fmt::format("{};{};{};level:{};gold:{};exp:{}", task.id, Game::MemberNameOf(task.gameID),
                       name, task.taskLevel, task.AwardGold, task.AwardXP);
}

std::string ProfileEventsMonitor::NowText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Converts to a 12-hour clock, where remainder 0 is written as 12: hour 0 gives 12 AM, 12
    // gives 12 PM and 13 gives 1 PM.
    const int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
    // tm_mon counts from 0 and tm_year from 1900, hence the additions. Only minutes and seconds
    // are padded, as in "1:07:09 PM".
    return fmt::format("{}/{}/{} {}:{:02}:{:02} {}", local.tm_mon + 1, local.tm_mday,
                       local.tm_year + 1900, hour12, local.tm_min, local.tm_sec,
                       local.tm_hour < 12 ? "AM" : "PM");
}

namespace
{

std::string AchievementText(const Achievement& achievement)
{
    const TextsService& texts = RunState::Current().texts;
    const std::string name =
        texts.achievementName ? texts.achievementName(achievement) : achievement.nameKey;
    return fmt::format("id:{};name:{}", achievement.id, name);
}

std::string TutorialText(TutorialScenario scenario)
{
    const TextsService& texts = RunState::Current().texts;
    // Without a name function the scenario's enum number is written as text.
    return texts.tutorialScenarioName ? texts.tutorialScenarioName(scenario)
                                      : std::to_string(static_cast<int>(scenario));
}

} // namespace

// --- Handlers -----------------------------------------------------------------------------

void ProfileEventsMonitor::OnGoldChanged(int delta)
{
    // Writes two entries, the change and then the balance. User stores the new value before
    // raising the event, so the balance read here already includes the change. The first entry may
    // itself start a send, leaving the second for a later one.
    AddEvent("gold_changed", std::to_string(delta));
    AddEvent("gold_current", std::to_string(User::Gold()));
}

void ProfileEventsMonitor::OnGemsChanged(int delta)
{
    AddEvent("gems_changed", std::to_string(delta));
    AddEvent("gems_current", std::to_string(User::Gems()));
}

void ProfileEventsMonitor::OnExpChanged(int delta)
{
    AddEvent("exp_changed", std::to_string(delta));
    AddEvent("exp_current", std::to_string(User::Experience()));
}

void ProfileEventsMonitor::OnTasksAdded(const std::vector<Task>& tasks)
{
    // Gives each task its own entry and number; an empty list adds nothing.
    for (const Task& task : tasks)
        AddEvent("task_added", TaskText(task));
}

void ProfileEventsMonitor::OnTaskCompleted(const Task& task)
{
    AddEvent("task_completeID", TaskText(task));
}

void ProfileEventsMonitor::OnGameAdded(const Game& game)
{
    AddEvent("game_added", game.name);
}

void ProfileEventsMonitor::OnLevelUp(const Level& level)
{
    AddEvent("level_up", std::to_string(level.levelValue));
}

void ProfileEventsMonitor::OnTimerTaskAdded(const std::string& packKey)
{
    AddEvent("timerTask_addedKEY", packKey);
}

void ProfileEventsMonitor::OnFeatureBought(const Feature& feature)
{
    // The level is read from the feature while the event is handled, so the entry keeps the level
    // of that moment.
    AddEvent("feature_bought", fmt::format("id:{};lvl:{}", feature.id, feature.CurrentLevel()));
}

void ProfileEventsMonitor::OnAchievementCompleted(const Achievement& achievement)
{
    AddEvent("achievement_completed", AchievementText(achievement));
}

void ProfileEventsMonitor::OnAchievementAwarded(const Achievement& achievement)
{
    AddEvent("achievement_awarded", AchievementText(achievement));
}

void ProfileEventsMonitor::OnTutorialStarted(TutorialScenario scenario)
{
    AddEvent("tutorial_start", TutorialText(scenario));
}

void ProfileEventsMonitor::OnTutorialEnded(TutorialScenario scenario)
{
    AddEvent("tutorial_end", TutorialText(scenario));
}

} // namespace bv
