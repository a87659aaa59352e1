/*
 * Holds the player's profile over the Data store. InitData loads the lists of games, tasks, timer
 * packs and features into members, and their changes are written back at once, mostly followed by
 * an event for the rest of the game. Gold, gems and experience have no member: each read decodes
 * the store and each write encodes into it. Between OnEnable and OnDisable the profile also
 * listens to completed tasks, opened features and purchases, and applies their effects.
 */
#include "progression/User.h"

#include "engine/Crypto.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "foundation/ClampedMath.h"
#include "foundation/EventManager.h"
#include "foundation/GameName.h"
#include "progression/Balance.h"
#include "progression/FeatureRules.h"
#include "progression/GameOperations.h"
#include "progression/GameStatistics.h"
#include "progression/GemsPack.h"
#include "progression/TaskPack.h"
#include "progression/snapshot/ProfileEventsMonitor.h"
#include "progression/snapshot/ProfileMap.h"
#include "progression/snapshot/RestoreProfile.h"
#include "store/B64X.h"
#include "store/Data.h"
#include "store/DataJson.h"

#include <algorithm>

namespace bv
{

namespace
{

/// An encoded int of the store; `startValue` is written first when the key is missing.
int ReadEncoded(const char* key, std::optional<int> startValue = std::nullopt)
{
    // A missing key reads as 0 and stays missing, unless the caller gives a start value, which is
    // then stored so that later reads find it.
    if (!Data::ContainsKey(key))
    {
        if (!startValue)
            return 0;
        Data::SetString(B64X::EncodeFrom(*startValue), key);
        return *startValue;
    }
    const std::string stored = Data::GetString(key);
    // The unreadable text is left in place; it is replaced only by the next write to the key.
    if (!B64X::TryDecodeToString(stored))
    {
        Log::Warning("User: the value stored under \"{}\" is not valid base64; it reads as 0", key);
        return 0;
    }
    return B64X::DecodeToInt(stored);
}

void WriteEncoded(const char* key, int value)
{
    // Amounts have a floor of 0: a result of -20 is stored as 0.
    Data::SetString(B64X::EncodeFrom(std::max(value, 0)), key);
}

const UserStartStats& StartStats()
{
    return Balance::Instance().StartStats;
}

bool SameTask(const Task& a, const Task& b)
{
    // Compares the JSON forms, so a copy matches its original while the fields that ToJson writes
    // are equal.
    return a.ToJson() == b.ToJson();
}

} // namespace

// --- Initialisation -------------------------------------------------------------------------

void User::InitData()
{
    SingletonComponent::InitData();
    ProfileEventsMonitor::ForcedInit();
    // The totals count opened features and added games from the profile's own events, which
    // happen in the menus as well as in games: the statistics must be listening by then.
    (void)GameStatistics::Instance();
    m_isPayer = Data::GetBool(kPayerKey);
    m_currentLevel = Balance::Instance().GetLevelFor(Data::GetInt(kLevelKey));
    // The games must be loaded before the tasks, because a first run builds its bonus tasks from
    // the active games.
    LoadGames();
    LoadTasks();
    LoadTimerTasks();
    m_preRollTaskIDs = Data::GetObjectOrNew<std::vector<int>>(kPreRollKey);
    LoadFeatures();
    BuildRecords();
}

void User::LoadGames()
{
    if (Data::ContainsKey(kGamesKey))
    {
        if (std::optional<std::vector<Game>> stored = Data::GetObject<std::vector<Game>>(kGamesKey))
        {
            m_activeGames = std::move(*stored);
            return;
        }
    }
    // A first run, or a stored list that cannot be read: the games every profile starts
    // with. Only a first run stores them; an unreadable list stays as it was.
    m_activeGames.clear();
    for (const auto& [key, game] : Balance::Instance().GamesDictionary)
        if (game.lvlReq == 0)
            m_activeGames.push_back(game);
    // Checks the key again to tell the two cases apart, as both arrive here.
    if (!Data::ContainsKey(kGamesKey))
        Data::SetObject(m_activeGames, kGamesKey);
}

void User::LoadTasks()
{
    // Once the key exists no bonus task is handed out again, even if the player has used up the
    // whole list.
    if (Data::ContainsKey(kTasksKey))
    {
        m_activeTasks = Data::GetObjectOrNew<std::vector<Task>>(kTasksKey);
        return;
    }
    m_activeTasks.clear();
    for (const Game& game : m_activeGames)
    {
        if (std::optional<Task> bonus = GetBonusTask(game))
            m_activeTasks.push_back(std::move(*bonus));
        else
            Log::Info("User: game {} has no bonus task {} in the configuration", game.name,
                      game.taskId);
    }
    // Stored even when empty, so that the next start finds the key and skips the bonuses.
    StoreTasks();
}

void User::LoadTimerTasks()
{
    if (Data::ContainsKey(kTimerTasksKey))
    {
        if (auto stored = Data::GetObject<std::vector<std::string>>(kTimerTasksKey))
        {
            m_timerTasks = std::move(*stored);
            return;
        }
    }
    m_timerTasks.assign(std::begin(kStartTimerPacks), std::end(kStartTimerPacks));
    // As with the games, an unreadable list is kept in the store while the start packs serve in
    // memory.
    if (!Data::ContainsKey(kTimerTasksKey))
        Data::SetObject(m_timerTasks, kTimerTasksKey);
}

void User::LoadFeatures()
{
    m_purchasedFeatures = Data::GetObjectOrNew<std::vector<Feature>>(kFeaturesKey);
}

void User::BuildRecords()
{
    m_records.clear();
    // One record for each id from Korvid to Murrel, both included; this relies on the enum values
    // between them being consecutive game ids.
    for (int id = static_cast<int>(GameName::Korvid); id <= static_cast<int>(GameName::Murrel);
         ++id)
        m_records.emplace_back(id);
}

// --- Events ---------------------------------------------------------------------------------

void User::OnEnable()
{
    Subscribe(true);
}

void User::OnDisable()
{
    Subscribe(false);
}

void User::Subscribe(bool state)
{
    // Makes repeated calls harmless: without it a second enable would subscribe each handler
    // twice.
    if (state == m_subscribed)
        return;
    m_subscribed = state;
    if (state)
    {
        // These subscriptions and the unsubscriptions below must stay a matching pair; a handler
        // missing there would still be called on a disabled profile.
        EventManager::CompleteTaskEvent.Subscribe(this, &User::OnTaskComplete);
        EventManager::NewFeatureHasBeenOpenedEvent.Subscribe(this, &User::OnOpenFeature);
        EventManager::GemsPackWasBoughtEvent.Subscribe(this, &User::OnGemsPackWasBought);
        EventManager::TimerTaskkWasBoughtEvent.Subscribe(this, &User::OnTimerTaskWasBought);
        EventManager::SuccessfulIAPEvent.Subscribe(this, &User::OnSuccsesfullAIP);
    }
    else
    {
        EventManager::CompleteTaskEvent.Unsubscribe(this, &User::OnTaskComplete);
        EventManager::NewFeatureHasBeenOpenedEvent.Unsubscribe(this, &User::OnOpenFeature);
        EventManager::GemsPackWasBoughtEvent.Unsubscribe(this, &User::OnGemsPackWasBought);
        EventManager::TimerTaskkWasBoughtEvent.Unsubscribe(this, &User::OnTimerTaskWasBought);
        EventManager::SuccessfulIAPEvent.Unsubscribe(this, &User::OnSuccsesfullAIP);
    }
}

void User::OnTaskComplete(const Task& task)
{
    // The task may be an element of the active list, gone once removed.
    const int awardGold = task.AwardGold;
    ChangeGold(awardGold);
    RemoveTask(task);
    // Raised for an award of 0 as well, although ChangeGold raises nothing then.
    EventManager::CoinsEarningEvent.SafeInvoke("taskCompleted", awardGold);
}

void User::OnOpenFeature(const Feature& feature)
{
    m_purchasedFeatures.push_back(feature);
    StoreFeatures();
}

Json User::FeatureToStoredJson(const Feature& feature)
{
    // The stored form adds the feature's computed state to its own fields, which is why
    // StoreFeatures builds the list by hand instead of using Data::SetObject.
    Json json = feature.ToJson();
    json["CurrentPrice"] = feature.CurrentPrice();
    json["CurrentLevel"] = feature.CurrentLevel();
    json["CurrentValue"] = feature.CurrentValue();
    json["IsOpen"] = feature.IsOpen();
    json["IsLastLevel"] = feature.IsLastLevel();
    json["IsAvailabe"] = FeatureRules::IsAvailabe(feature);
    return json;
}

void User::StoreFeatures() const
{
    Json list = Json::array();
    for (const Feature& feature : m_purchasedFeatures)
        list.push_back(FeatureToStoredJson(feature));
    Data::SetString(DumpJson(list), kFeaturesKey);
}

void User::OnGemsPackWasBought(const GemsPack& pack)
{
    ChangeGems(pack.addGems);
}

void User::OnTimerTaskWasBought(const TaskPack& pack)
{
    const auto& packs = Balance::Instance().TaskPackDictionary;
    for (const auto& [key, candidate] : packs)
    {
        // A pack does not carry its configuration key. The address finds the exact entry even when
        // two packs have the same fields.
        if (&candidate == &pack)
        {
            AddTimerTask(key);
            return;
        }
    }
    // A copy of a configured pack: the first pack with the same fields.
    for (const auto& [key, candidate] : packs)
    {
        if (candidate.ToJson() == pack.ToJson())
        {
            AddTimerTask(key);
            return;
        }
    }
    Log::Info("User: the bought timer pack {} is not in the configuration", pack.name);
}

void User::OnSuccsesfullAIP(const std::string& /*itemKey*/)
{
    // Only the first purchase changes anything; the bought item plays no part.
    if (IsPayer())
        return;
    // Set before the event, so that listeners who ask IsPayer() already get true.
    SetIsPayer(true);
    Log::Info("IsPayer {}", IsPayer() ? "True" : "False");
    EventManager::NoAdsUpdateEvent.SafeInvoke(true);
}

// --- Levels ---------------------------------------------------------------------------------

Level User::NextLevel() const
{
    return Balance::Instance().GetLevelFor(m_currentLevel.levelValue + 1);
}

Level User::PreviousLevel() const
{
    return Balance::Instance().GetLevelFor(m_currentLevel.levelValue - 1);
}

bool User::CanLevelUp() const
{
    // Experience counts from the current level, not from the start of the profile, since LevelUp
    // takes off what a level cost.
    return Experience() >= NextLevel().expRequired;
}

void User::LevelUp()
{
    const Level next = NextLevel();
    // The surplus carries over: 130 experience with 100 required leaves 30. Nothing is checked
    // here, so ask CanLevelUp first; with too little, experience would end at 0 and the level
    // would still rise. One call climbs one level.
    SetExperience(Experience() - next.expRequired);
    m_currentLevel = next;
    Data::SetInt(m_currentLevel.levelValue, kLevelKey);
    // Raised once the member and the store both hold the new level.
    EventManager::LevelUpEvent.SafeInvoke(m_currentLevel);
}

int User::ExperienceForGame(const Game& game, int deletedRows, const Task* task, bool isGameOver)
{
    // With 5 per action and 12 rows this is 60. A free game pays the 60 when it is over and 0
    // before; a task worth 100 pays 160 when the game did not end in game over, and 0 when it did.
    const int rowsExperience = game.expPerAction * deletedRows;
    if (!task)
        return isGameOver ? rowsExperience : 0;
    return isGameOver ? 0 : task->AwardXP + rowsExperience;
}

// --- Values ---------------------------------------------------------------------------------

const std::vector<Game>& User::ActiveGames()
{
    return Instance().m_activeGames;
}

std::span<const int> User::PreRollTaskIDs()
{
    return Instance().m_preRollTaskIDs;
}

int User::Gold()
{
    // The first read on a new profile also writes the starting amount, so a later change to the
    // configured start does not affect it.
    return ReadEncoded(kGoldKey, StartStats().startGold);
}

int User::Gems()
{
    return ReadEncoded(kGemsKey, StartStats().startGems);
}

int User::Experience()
{
    return ReadEncoded(kExpKey);
}

void User::SetGold(int value)
{
    WriteEncoded(kGoldKey, value);
}

void User::SetGems(int value)
{
    WriteEncoded(kGemsKey, value);
}

void User::SetExperience(int value)
{
    WriteEncoded(kExpKey, value);
}

float User::AwardModifare()
{
    // Grows linearly with the player level: a configured 0.5 gives 2.0 at level 4.
    return StartStats().AwardModifare() * static_cast<float>(Instance().CurrentLevel().levelValue);
}

float User::TaskValueModifare()
{
    return StartStats().TaskValueModifare() *
           static_cast<float>(Instance().CurrentLevel().levelValue);
}

std::string User::ID()
{
    // Works before the profile exists: HasInstance() is asked first so that reading the id does
    // not create the profile.
    if (HasInstance() && !Instance().m_userID.empty())
        return Instance().m_userID;
    std::string id = Data::GetString(kIdKey);
    if (id.empty())
    {
        // Tried in order: the stored id, the device's own, a new GUID. The result is stored, so
        // later calls return the same id.
        id = Device::UniqueId();
        if (id.empty())
            id = Crypto::NewGuid();
        Data::SetString(id, kIdKey);
    }
    if (HasInstance())
        Instance().m_userID = id;
    return id;
}

std::string User::UserName()
{
    return Data::GetString(kNameKey);
}

void User::SetUserName(const std::string& name)
{
    Data::SetString(name, kNameKey);
    // Counts each call, including the first name and one equal to the old name.
    Data::SetInt(ChangeNameCount() + 1, kChangeNameKey);
    EventManager::UserNameHasBeenChangedEvent.SafeInvoke(name);
}

int User::ChangeNameCount()
{
    return Data::GetInt(kChangeNameKey);
}

int User::ProfileVersion()
{
    return Data::GetInt(kProfileVersionKey);
}

void User::SetProfileVersion(int version)
{
    Data::SetInt(version, kProfileVersionKey);
}

int User::PurchasedSlotsCount()
{
    // The first read fixes the count at the number of games owned at that moment; games added
    // later do not raise it.
    if (!Data::ContainsKey(kSlotsKey))
        Data::SetInt(static_cast<int>(ActiveGames().size()), kSlotsKey);
    return Data::GetInt(kSlotsKey);
}

void User::SetPurchasedSlotsCount(int count)
{
    Data::SetInt(count, kSlotsKey);
}

bool User::IsPayer()
{
    // Falls back to the store while there is no profile object, so asking does not create one.
    return HasInstance() ? Instance().m_isPayer : Data::GetBool(kPayerKey);
}

void User::SetIsPayer(bool isPayer)
{
    Data::SetBool(isPayer, kPayerKey);
    // The cached flag must follow the store, because IsPayer() reads the cache once the profile
    // exists.
    if (HasInstance())
        Instance().m_isPayer = isPayer;
}

bool User::AcceptNewTerms()
{
    // No stored answer means the terms have not been accepted.
    if (!Data::ContainsKey(kAcceptTermsKey))
        return false;
    const std::string stored = Data::GetString(kAcceptTermsKey);
    if (!B64X::TryDecodeToString(stored))
    {
        Log::Warning("User: the value stored under \"{}\" is not valid base64; it reads as false",
                     kAcceptTermsKey);
        return false;
    }
    return B64X::DecodeToBool(stored);
}

void User::SetAcceptNewTerms(bool accepted)
{
    Data::SetString(B64X::EncodeFrom(accepted), kAcceptTermsKey);
}

bool User::CanShowInterstitial()
{
    if (IsPayer())
        return false;
    // With a requirement of 3, a player who has not paid gets them from the third completed task
    // on.
    return GameStatistics::TotalCompletedTasksCount() >= StartStats().interstitialLvlReq;
}

// --- Operations -----------------------------------------------------------------------------

void User::ChangeGold(int delta)
{
    if (delta == 0)
        return;
    // AddClamped guards the sum and SetGold lifts a negative result to 0. The event carries the
    // requested delta: 30 gold and a change of -50 store 0 and report -50.
    SetGold(AddClamped(Gold(), delta));
    EventManager::GoldHadBeenChangedOnEvent.SafeInvoke(delta);
}

void User::ChangeGems(int delta)
{
    if (delta == 0)
        return;
    SetGems(AddClamped(Gems(), delta));
    EventManager::GemsHadBeenChangedOnEvent.SafeInvoke(delta);
}

void User::ChangeExperience(int delta)
{
    if (delta == 0)
        return;
    SetExperience(AddClamped(Experience(), delta));
    EventManager::ExpHadBeenChangedOnEvent.SafeInvoke(delta);
}

void User::AddTasks(const std::vector<Task>& tasks)
{
    // A copy first: `tasks` may be (part of) the active list itself.
    const std::vector<Task> added = tasks;
    m_activeTasks.insert(m_activeTasks.end(), added.begin(), added.end());
    // Orders by game, then by level. The stable sort keeps earlier tasks ahead of new ones with
    // the same game and level. Insertion and sorting both move elements, so references into the
    // active list must not be kept across this call.
    std::stable_sort(m_activeTasks.begin(), m_activeTasks.end(),
                     [](const Task& a, const Task& b)
                     {
                         if (a.gameID != b.gameID)
                             return a.gameID < b.gameID;
                         return a.taskLevel < b.taskLevel;
                     });
    StoreTasks();
    EventManager::NewTasksHadBeenAddedEvent.SafeInvoke(added);
}

void User::AddTasks(const std::vector<std::optional<Task>>& tasks)
{
    std::vector<Task> present;
    present.reserve(tasks.size());
    for (const std::optional<Task>& task : tasks)
    {
        // All or nothing: a single missing task means that none are added, stored or reported.
        if (!task)
            return;
        present.push_back(*task);
    }
    AddTasks(present);
}

void User::RemoveTask(const Task& task)
{
    // The address comes first, so that among equal tasks the caller's own element goes. A copy
    // matches no address and removes the first task with the same fields.
    auto it = std::find_if(m_activeTasks.begin(), m_activeTasks.end(),
                           [&task](const Task& candidate) { return &candidate == &task; });
    if (it == m_activeTasks.end())
        it = std::find_if(m_activeTasks.begin(), m_activeTasks.end(),
                          [&task](const Task& candidate) { return SameTask(candidate, task); });
    // An unknown task is ignored: nothing is stored and no event is raised.
    if (it == m_activeTasks.end())
        return;
    // `task` may refer to the element being erased, so the event needs a copy taken beforehand.
    const Task removed = *it;
    m_activeTasks.erase(it);
    StoreTasks();
    EventManager::TaskHasBeenRemovedEvent.SafeInvoke(removed);
}

void User::StoreTasks() const
{
    Data::SetObject(m_activeTasks, kTasksKey);
}

void User::AddGame(const Game& game)
{
    // Neither checks for a game already owned nor whether a slot is free; that is up to the
    // caller. The list may reallocate, which invalidates pointers to active games.
    m_activeGames.push_back(game);
    Data::SetObject(m_activeGames, kGamesKey);
    EventManager::GameHasBeenAddedEvent.SafeInvoke(game);
}

void User::AddTimerTask(const std::string& packKey)
{
    // Listeners run after the store is written, and duplicates are not filtered out.
    m_timerTasks.push_back(packKey);
    Data::SetObject(m_timerTasks, kTimerTasksKey);
    EventManager::NewTimerTaskHasBeenAddedEvent.SafeInvoke(packKey);
}

void User::AddPreRollTaskID(int id)
{
    User& user = Instance();
    user.m_preRollTaskIDs.push_back(id);
    // Stored with each id, so a restart does not offer the same pre-roll task again.
    Data::SetObject(user.m_preRollTaskIDs, kPreRollKey);
}

bool User::HasGame(int gameID) const
{
    // Positions start at 1, which leaves 0 to mean that the game is not owned.
    return GamePosition(gameID) > 0;
}

int User::GamePosition(int gameID) const
{
    for (size_t i = 0; i < m_activeGames.size(); ++i)
        if (m_activeGames[i].id == gameID)
            return static_cast<int>(i) + 1;
    return 0;
}

// The pointer refers into the record list and lasts until BuildRecords fills it anew; null for an
// id outside the built range.
Record* User::GetRecordByGameId(int gameID)
{
    for (Record& record : m_records)
        if (record.GameID == gameID)
            return &record;
    return nullptr;
}

std::string User::GetProfileDataString()
{
    return ProfileMap::GetProfileDataString();
}

std::vector<uint8_t> User::GetProfileDataBytes()
{
    return ProfileMap::GetProfileDataBytes();
}

void User::RestoreProfile(const ProfileMap& map)
{
    // The member function hides the class of the same name here.
    bv::RestoreProfile::RestoreUser(map);
}

} // namespace bv
