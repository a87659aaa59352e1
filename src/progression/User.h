#pragma once
// The player's profile: gold, gems, experience and level, the owned games, the active tasks,
// the owned timer packs, the opened features, the per-game records, name and identifier.
// Every value lives in the device store and is written the moment it changes; the lists
// are kept in memory and written back whole after each change.
//
// While enabled it pays completed tasks, records opened features, grants bought gems packs
// and timer packs, and marks the player as paying after a real-money item.
#include "foundation/SingletonComponent.h"
#include "progression/Feature.h"
#include "progression/Game.h"
#include "progression/Level.h"
#include "progression/Record.h"
#include "progression/Task.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace bv
{

struct GemsPack;
struct ProfileMap;
struct TaskPack;

class User : public SingletonComponent<User>
{
public:
    /// Reads the profile from the store; on a first run writes the owned games (those with
    /// lvlReq 0), their bonus tasks and the two starting timer packs.
    void InitData() override;
    void OnEnable() override;
    void OnDisable() override;

    // Levels. References stay valid until the next level-up or InitData.
    [[nodiscard]] const Level& CurrentLevel() const { return m_currentLevel; }
    [[nodiscard]] Level NextLevel() const;
    [[nodiscard]] Level PreviousLevel() const;

    // The lists. Change them only through the operations below, which store them.
    [[nodiscard]] std::vector<Task>& ActiveTasks() { return m_activeTasks; }
    [[nodiscard]] static const std::vector<Game>& ActiveGames();
    [[nodiscard]] const std::vector<std::string>& TimersTasks() const { return m_timerTasks; }
    [[nodiscard]] const std::vector<Feature>& PurchasedFeratures() const
    {
        return m_purchasedFeatures;
    }
    [[nodiscard]] std::vector<Record>& UserRecords() { return m_records; }
    [[nodiscard]] static std::span<const int> PreRollTaskIDs();

    // Currencies and experience (store keys "Gold", "Gems", "Exp", encoded). A first read of
    // gold or gems writes the configured start value.
    [[nodiscard]] static int Gold();
    [[nodiscard]] static int Gems();
    [[nodiscard]] static int Experience();

    /// awardModifare × 0.01 × the current level number.
    [[nodiscard]] static float AwardModifare();
    /// taskValueModifare × 0.01 × the current level number.
    [[nodiscard]] static float TaskValueModifare();

    /// The player identifier: the stored one, else the device's, else a new GUID; stored on
    /// first use and never changed.
    [[nodiscard]] static std::string ID();
    [[nodiscard]] static std::string UserName();
    /// Stores the name, counts the change and raises UserNameHasBeenChangedEvent.
    static void SetUserName(const std::string& name);
    [[nodiscard]] static int ChangeNameCount();
    [[nodiscard]] static int ProfileVersion();
    static void SetProfileVersion(int version);
    /// Bought game slots; a first read writes the number of owned games.
    [[nodiscard]] static int PurchasedSlotsCount();
    static void SetPurchasedSlotsCount(int count);
    [[nodiscard]] static bool IsPayer();
    static void SetIsPayer(bool isPayer);
    [[nodiscard]] static bool AcceptNewTerms();
    static void SetAcceptNewTerms(bool accepted);
    /// False for a paying player; else whether enough tasks were completed.
    [[nodiscard]] static bool CanShowInterstitial();

    // Operations. Each stores what it changes, then raises its event.
    /// Gold += delta (stored at 0 or more); raises GoldHadBeenChangedOnEvent(delta). 0 does
    /// nothing.
    void ChangeGold(int delta);
    void ChangeGems(int delta);
    void ChangeExperience(int delta);
    /// Appends the tasks and sorts the active list by game id, then task level, keeping the
    /// earlier order among equals; raises NewTasksHadBeenAddedEvent(tasks). A list with an
    /// empty entry (a game without a bonus task) changes nothing.
    void AddTasks(const std::vector<Task>& tasks);
    void AddTasks(const std::vector<std::optional<Task>>& tasks);
    void AddTasks(std::initializer_list<Task> tasks) { AddTasks(std::vector<Task>(tasks)); }
    /// Removes that task (the very element of ActiveTasks, or else the first active task
    /// equal to it), stores the list and raises TaskHasBeenRemovedEvent. A task that is not
    /// active changes nothing.
    void RemoveTask(const Task& task);
    void AddGame(const Game& game);
    void AddTimerTask(const std::string& packKey);
    static void AddPreRollTaskID(int id);
    [[nodiscard]] bool HasGame(int gameID) const;
    /// Position of an owned game in the collection, from 1; 0 when it is not owned.
    [[nodiscard]] int GamePosition(int gameID) const;
    /// The record of that game, or null.
    [[nodiscard]] Record* GetRecordByGameId(int gameID);
    /// Whether the experience reaches the next level (checked once per menu start).
    [[nodiscard]] bool CanLevelUp() const;
    /// Experience −= the next level's requirement; the next level becomes current;
    /// raises LevelUpEvent.
    void LevelUp();

    /// Experience an ended game gives: a free game lost, expPerAction × rows; a completed
    /// task, its AwardXP + expPerAction × rows; a failed task, nothing.
    [[nodiscard]] static int ExperienceForGame(const Game& game, int deletedRows, const Task* task,
                                               bool isGameOver);

    // Event handlers.
    void OnTaskComplete(const Task& task);
    void OnOpenFeature(const Feature& feature);
    void OnGemsPackWasBought(const GemsPack& pack);
    void OnTimerTaskWasBought(const TaskPack& pack);
    void OnSuccsesfullAIP(const std::string& itemKey);

    // The profile snapshot (what the profile service keeps).
    /// The snapshot of the profile as it is now, as JSON text / its UTF-8 bytes.
    [[nodiscard]] static std::string GetProfileDataString();
    [[nodiscard]] static std::vector<uint8_t> GetProfileDataBytes();
    /// Writes a snapshot received from the service into the store, then reads the whole
    /// profile again from it.
    static void RestoreProfile(const ProfileMap& map);

    /// The stored form of an opened feature: its configuration members followed by the
    /// read-only values as they are now (ignored when read back; levels live in the store).
    [[nodiscard]] static Json FeatureToStoredJson(const Feature& feature);

    // Store keys.
    static constexpr const char* kGoldKey = "Gold";
    static constexpr const char* kGemsKey = "Gems";
    static constexpr const char* kExpKey = "Exp";
    static constexpr const char* kLevelKey = "UserLevel";
    static constexpr const char* kIdKey = "UserID";
    static constexpr const char* kNameKey = "UserName";
    static constexpr const char* kChangeNameKey = "ChangeName";
    static constexpr const char* kGamesKey = "Games";
    static constexpr const char* kTasksKey = "Tasks";
    static constexpr const char* kTimerTasksKey = "TimerTasks";
    static constexpr const char* kPreRollKey = "PreRoll";
    static constexpr const char* kFeaturesKey = "Features";
    static constexpr const char* kProfileVersionKey = "ProfileVersion";
    static constexpr const char* kSlotsKey = "Slots";
    static constexpr const char* kPayerKey = "isPayer";
    static constexpr const char* kAcceptTermsKey = "AcceptNewTerms";
    /// The timer packs every new profile owns.
    static constexpr const char* kStartTimerPacks[] = {"Wooden", "Silver"};

private:
    static void SetGold(int value);
    static void SetGems(int value);
    static void SetExperience(int value);
    void StoreTasks() const;
    void StoreFeatures() const;
    void LoadGames();
    void LoadTasks();
    void LoadTimerTasks();
    void LoadFeatures();
    void BuildRecords();
    void Subscribe(bool state);

    std::vector<Task> m_activeTasks;
    std::vector<Game> m_activeGames;
    std::vector<std::string> m_timerTasks;
    std::vector<Feature> m_purchasedFeatures;
    std::vector<Record> m_records;
    std::vector<int> m_preRollTaskIDs;
    bool m_isPayer = false;
    std::string m_userID;
    Level m_currentLevel;
    bool m_subscribed = false;
};

} // namespace bv
