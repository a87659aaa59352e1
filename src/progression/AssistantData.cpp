/*
 * Builds the assistant's list by asking one getter per kind of advice and appending whatever each
 * finds. The getters filter the profile and the configuration by level, gold, gems or timers, and
 * those with several candidates mostly leave the choice to PickOne. The order of the calls in
 * GetActualData is the priority order of the result. PickOne advances the shared generator, which
 * is why the getters that use it are not const.
 */
#include "progression/AssistantData.h"

#include "foundation/RunState.h"
#include "progression/AchievementRules.h"
#include "progression/BalanceRecords.h"
#include "progression/FeatureRules.h"
#include "progression/GameOperations.h"
#include "progression/TaskPackRules.h"
#include "progression/User.h"
#include "store/Data.h"

#include <chrono>

namespace bv
{

namespace
{
bool IsAdvertLoaded()
{
    // Either kind of advert is enough. Each hook is tested before it is called, so an unset one
    // counts as not loaded.
    const AdvertsService& adverts = RunState::Current().adverts;
    return (adverts.isRewardedVideoLoaded && adverts.isRewardedVideoLoaded()) ||
           (adverts.isInterstitialLoaded && adverts.isInterstitialLoaded());
}

int PlayerLevel()
{
    return User::Instance().CurrentLevel().levelValue;
}
} // namespace

AssistantData::AssistantData(const BalanceRecords& balance)
    : AssistantData(balance, static_cast<uint64_t>(
                                 std::chrono::steady_clock::now().time_since_epoch().count()))
{
}

AssistantData::AssistantData(const BalanceRecords& balance, uint64_t seed)
    : m_balance(balance), m_random(seed)
{
}

std::vector<AssistantAdvice> AssistantData::GetActualData()
{
    std::vector<AssistantAdvice> list;
    // Takes the differing optional types returned below and moves a present value into the
    // variant; an empty one leaves no gap in the list.
    auto add = [&list](auto&& entry)
    {
        if (entry)
            list.emplace_back(std::move(*entry));
    };
    add(GetAvailableFirstAchievement());
    add(GetOpenedTaskPack());
    add(GetAvailableToBuyRandomGame());
    add(GetRandomAvailableFeature());
    // The pack is looked up first, so without a video pack in the configuration the adverts are
    // not queried.
    if (const TaskPack* video = m_balance.TaskPackDictionary.Find(kVideoPack);
        video && IsAdvertLoaded())
        list.emplace_back(*video);
    add(GetRandomAvailableTaskPack());
    if (!Data::GetBool(kAlreadyRatedKey))
        list.emplace_back(std::string(kRate));
    list.emplace_back(std::string(kShare));
    add(GetRandomAvailableGoldPack());
    add(GetRandomOwnedGame());
    return list;
}

std::optional<Achievement> AssistantData::GetAvailableFirstAchievement() const
{
    // Nothing is drawn at random here: the first collectable achievement of the earliest active
    // game wins.
    for (const Game& game : User::ActiveGames())
        for (const Achievement& achievement : GetAchievements(game))
            if (AchievementRules::CanCollect(achievement))
                return achievement;
    return std::nullopt;
}

std::optional<TaskPack> AssistantData::GetOpenedTaskPack() const
{
    // A box's end time means nothing against a clock that is not the server's.
    if (!TaskPackRules::IsConnectedToServer())
        return std::nullopt;
    const int level = PlayerLevel();
    for (const std::string& key : User::Instance().TimersTasks())
    {
        // A key without a pack in the configuration gives null and is passed over.
        const TaskPack* pack = m_balance.TaskPackDictionary.Find(key);
        if (pack && pack->lvlRequired <= level && TaskPackRules::IsTimerEnded(*pack))
            return *pack;
    }
    return std::nullopt;
}

std::optional<Game> AssistantData::GetAvailableToBuyRandomGame()
{
    // GetNextGamePrice takes no game, so one price decides for the whole shop before candidates
    // are gathered.
    if (User::Gold() < GetNextGamePrice())
        return std::nullopt;
    std::vector<Game> candidates;
    for (const auto& [key, game] : m_balance.GamesDictionary)
        if (IsAvaliableInShop(game))
            candidates.push_back(game);
    return PickOne(candidates);
}

std::optional<Feature> AssistantData::GetRandomAvailableFeature()
{
    const int gold = User::Gold();
    std::vector<Feature> candidates;
    for (const Game& game : User::ActiveGames())
    {
        const FeatureDictionary* features = m_balance.GetFeaturesDictionaryFor(game.id);
        if (!features)
            continue;
        // The order of the tests matters: a feature on its last level is ruled out before its
        // price is asked for.
        for (const auto& [key, feature] : *features)
            if (FeatureRules::IsAvailabe(feature) && !feature.IsLastLevel() &&
                gold >= feature.CurrentPrice())
                candidates.push_back(feature);
    }
    return PickOne(candidates);
}

std::optional<TaskPack> AssistantData::GetRandomAvailableTaskPack()
{
    const int level = PlayerLevel();
    const int gems = User::Gems();
    std::vector<TaskPack> candidates;
    // Walks the fixed key list and not the dictionary, which keeps the video pack and other
    // unlisted packs out.
    for (const char* key : kTaskPackKeys)
        if (const TaskPack* pack = m_balance.TaskPackDictionary.Find(key);
            pack && pack->lvlRequired <= level && pack->price <= gems)
            candidates.push_back(*pack);
    return PickOne(candidates);
}

std::optional<GoldPack> AssistantData::GetRandomAvailableGoldPack()
{
    const int gems = User::Gems();
    std::vector<GoldPack> candidates;
    for (const auto& [key, pack] : m_balance.GoldPacksDictionary)
        if (pack.price <= gems)
            candidates.push_back(pack);
    return PickOne(candidates);
}

std::optional<Game> AssistantData::GetRandomOwnedGame()
{
    return PickOne(User::ActiveGames());
}

template <class T> std::optional<T> AssistantData::PickOne(const std::vector<T>& candidates)
{
    // Must come before the subtraction: size() is unsigned, so 0 - 1 would wrap to a huge upper
    // bound. The range includes both ends, so 3 candidates draw from 0 to 2.
    if (candidates.empty())
        return std::nullopt;
    std::uniform_int_distribution<size_t> pick(0, candidates.size() - 1);
    return candidates[pick(m_random)];
}

} // namespace bv
