#pragma once
// The journal of profile events. Every change of gold, gems, experience, tasks, games,
// level, timer packs, features, achievements and tutorials becomes a short numbered event;
// at ten events, and whenever the application goes to the background, the journal asks for
// a profile upload, whose snapshot carries the events. Events the service accepted are
// dropped.
//
// The journal lives in memory for the run (it ends with the monitor's object, at engine
// shutdown); only the counter "EventsCount" is stored, so numbers are never reused.
#include "foundation/RunState.h"
#include "foundation/SingletonComponent.h"
#include "progression/snapshot/ProfileEvent.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bv
{

struct Achievement;
struct Feature;
struct Game;
struct Level;
struct Task;
class WebRequest;
enum class TutorialScenario;

class ProfileEventsMonitor : public SingletonComponent<ProfileEventsMonitor>
{
public:
    /// The number of events that starts an upload.
    static constexpr int MAX_EVENTS = 10;
    static constexpr const char* kEventsCountKey = "EventsCount";

    using UploadCallback = ProfileUploadService::UploadCallback;

    /// Attaches the listeners of every journalled event, once.
    void InitData() override;
    /// The run is over for the journal: listeners leave, unsent events are lost.
    void OnDestroy() override;
    /// Going to the background uploads whatever is journalled, awaited or not.
    void OnApplicationPause(bool paused) override;

    /// Journals one event numbered from the stored counter; the tenth unsent event starts an
    /// upload unless one is awaited.
    void AddEvent(const std::string& name, const std::string& value);
    /// Starts an upload of the journal as it is now; nothing when it is empty.
    void SendProfileIfThereAreEvents();
    /// The service accepted the upload: the events it carried leave the journal.
    void OnProfileHasBeenUpdated(const WebRequest& request);

    /// The unsent events, oldest first (the snapshot carries them).
    [[nodiscard]] static const std::vector<ProfileEvent>& Events() { return m_events; }
    /// The number the next event gets.
    [[nodiscard]] static int EventsCount();
    /// An upload was started and not yet accepted.
    [[nodiscard]] static bool IsUploadAwaited() { return m_uploadedEvents.has_value(); }

    /// The value text of "task_added" and "task_completeID": id;game;name;level:L;gold:G;exp:X.
    [[nodiscard]] static std::string TaskText(const Task& task);
    /// The local date and time in the device's usual form, "M/d/yyyy h:mm:ss AM".
    [[nodiscard]] static std::string NowText();

    // Handlers of the journalled events.
    void OnGoldChanged(int delta);
    void OnGemsChanged(int delta);
    void OnExpChanged(int delta);
    void OnTasksAdded(const std::vector<Task>& tasks);
    void OnTaskCompleted(const Task& task);
    void OnGameAdded(const Game& game);
    void OnLevelUp(const Level& level);
    void OnTimerTaskAdded(const std::string& packKey);
    void OnFeatureBought(const Feature& feature);
    void OnAchievementCompleted(const Achievement& achievement);
    void OnAchievementAwarded(const Achievement& achievement);
    void OnTutorialStarted(TutorialScenario scenario);
    void OnTutorialEnded(TutorialScenario scenario);

private:
    void Subscribe(bool state);

    static inline std::vector<ProfileEvent> m_events;
    static inline std::optional<std::vector<ProfileEvent>> m_uploadedEvents;
    bool isSubscrubed = false;
};

} // namespace bv
