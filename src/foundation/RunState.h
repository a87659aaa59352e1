#pragma once
// The services a layer uses but a higher layer provides: the meta-game needs the server
// clock and the uploader, the server client needs the profile snapshot and a way to close
// the dialogs, every screen needs its texts. Each is a named slot here; the app fills them
// all in one place (WireRunState in src/app/RunStateWiring.cpp), so a wire that is left out
// shows there and nowhere else. An empty slot does nothing (or answers "none"), which is
// what a test that leaves it empty gets; Reset empties them all, and every fixture calls it.
#include "engine/Math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace bv
{

class Record;
class WebRequest;
struct Achievement;
struct Task;
struct TaskPack;
/// The tutorial scenarios; defined with the tutorials (underlying type int).
enum class TutorialScenario;

/// The clock the pack timers run on: the verified server seconds and whether they are
/// verified. Without a verified time the seconds are 0.
struct ClockService
{
    std::function<int64_t()> appTime; // seconds since 1970, past 2038 too
    std::function<bool()> isConnected;
};

/// Where the profile goes: the upload of the journal and the snapshot it carries.
struct ProfileUploadService
{
    /// Called with the finished upload when the service accepted it; never on a failure.
    using UploadCallback = std::function<void(const WebRequest& request)>;
    /// Starts a profile upload (block check, snapshot, PUT) and calls back on success.
    std::function<void(UploadCallback onSuccess)> upload;
    /// The profile snapshot as the upload sends it; without one an upload is refused.
    std::function<std::string()> snapshot;
};

/// The records service: sends a best score and calls back with the finished request (its
/// text is the leader list).
struct RecordsService
{
    using SubmitCallback = std::function<void(const std::shared_ptr<WebRequest>& request)>;
    std::function<void(const Record& record, SubmitCallback callback)> storeRecord;
};

/// Texts in the player's language. Without a lookup a key reads as itself, a task and an
/// achievement as their name keys and a tutorial as its number.
struct TextsService
{
    std::function<std::string(const std::string& key)> translate;
    /// The plural form of `key` that fits `value`, with `value` in its placeholder.
    std::function<std::string(const std::string& key, int value)> translatePlural;
    /// The current language's name (texts cached by the model are rebuilt when it changes).
    std::function<std::string()> language;
    std::function<std::string(const Task&)> taskName;
    std::function<std::string(const Achievement&)> achievementName;
    std::function<std::string(TutorialScenario)> tutorialScenarioName;
};

/// The dialog stack as the layers below the dialogs see it.
struct DialogsService
{
    /// Closes every open dialog (the server client does when the player is blocked).
    std::function<void()> closeAll;
};

/// The task packs' part in a running task.
struct TaskPackService
{
    /// Restarts a pack's timer after its task was completed.
    std::function<void(const TaskPack&)> restartTimer;
};

/// Where the features keep their levels and the game positions their prices follow. Without
/// a store a feature keeps its level on its own record; without a collection every game
/// counts as position 1.
struct FeatureLevelsService
{
    std::function<int(const std::string& key)> get;
    std::function<void(int level, const std::string& key)> set;
    /// Position (from 1) of a game in the player's collection; 1 for a game not owned.
    std::function<int(int gameId)> collectionPosition;
};

/// What the end dialogs of a game ask of the scene and of advertising.
struct GameEffectsService
{
    /// Coins flying from `startPoint` (world) to the gold counter.
    std::function<void(Vec2 startPoint, int count)> showCoinsEffect;
    /// Experience stars flying from `startPoint` (world) to the experience bar.
    std::function<void(Vec2 startPoint, int count)> showExpEffect;
    /// Shows an interstitial advert.
    std::function<void()> showInterstitial;
};

/// Whether an advert is ready to be shown (the assistant offers the video pack then).
struct AdvertsService
{
    std::function<bool()> isRewardedVideoLoaded;
    std::function<bool()> isInterstitialLoaded;
};

/// What start-up and the menu's entry call that other services provide.
struct StartUpServices
{
    /// Sets the interface language from the stored choice.
    std::function<void()> setLanguage;
    /// Creates and initialises the analytics listener.
    std::function<void()> initAnalytics;
    /// Creates and initialises the local notifications service.
    std::function<void()> initNotifications;
    /// Registers a notification channel: id, name, importance, description.
    std::function<void(const std::string&, const std::string&, int, const std::string&)>
        registerNotificationChannel;
    /// Creates the advertising manager.
    std::function<void()> createAdManager;
    /// Creates the audio controller.
    std::function<void()> createAudioController;

    /// Opens a menu tab at once, without sliding (the tab strip).
    std::function<void(int tabIndex)> openTabImmediately;
    /// Whether the tasks tab's box view is open (the menu's entry waits while it is).
    std::function<bool()> isTaskBoxViewOpen;
    /// Whether the rate-us prompt may be shown, and opening it.
    std::function<bool()> canShowRateUs;
    std::function<void()> openRateUs;
    /// Offers the menu tutorials when the menu's entry is done.
    std::function<void()> offerMenuTutorials;
};

struct RunState
{
    ClockService clock;
    ProfileUploadService profileUpload;
    RecordsService records;
    TextsService texts;
    DialogsService dialogs;
    TaskPackService taskPacks;
    FeatureLevelsService featureLevels;
    GameEffectsService gameEffects;
    AdvertsService adverts;
    StartUpServices startUp;

    /// The slots in use.
    [[nodiscard]] static RunState& Current();
    /// Every slot empty.
    static void Reset();
};

} // namespace bv
