#pragma once
// Every section of one configuration document as typed records, with the look-ups the
// program makes. Dictionaries keep the order of the file.
#include "engine/JsonFwd.h"
#include "progression/Achievement.h"
#include "progression/Feature.h"
#include "progression/Game.h"
#include "progression/GamePrice.h"
#include "progression/GemsPack.h"
#include "progression/GoldPack.h"
#include "progression/Level.h"
#include "progression/OrderedDictionary.h"
#include "progression/Task.h"
#include "progression/TaskPack.h"
#include "progression/UserStartStats.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace bv
{

/// [maximum price, minimum price, maximum seconds, minimum seconds] of a speed-up curve.
using TimerVariables = std::array<int, 4>;

template <class E>
concept GameIdEnum = std::is_enum_v<E>;

class BalanceRecords
{
public:
    /// The document's records. Throws RecordError or ConfigurationError naming what is wrong:
    /// a missing section, a member of the wrong kind, a key the program asks for.
    [[nodiscard]] static BalanceRecords FromJson(const Json& document);
    /// As FromJson on a text; none with the reason in `error` when it is not usable.
    [[nodiscard]] static std::optional<BalanceRecords> FromText(std::string_view text,
                                                                std::string* error = nullptr);
    /// The "Version" of a document: a decimal string with a point. None when it has none.
    [[nodiscard]] static std::optional<double> ReadVersion(const Json& document);
    /// Keys the program asks for that these records lack (empty when complete).
    [[nodiscard]] std::vector<std::string> FindMissingKeys() const;

    UserStartStats StartStats;
    OrderedDictionary<std::vector<Task>> TasksDictionary;
    OrderedDictionary<GamePrice> GamesPricesDictionary;
    OrderedDictionary<Level> LevelsDictionary;
    OrderedDictionary<TaskPack> TaskPackDictionary;
    OrderedDictionary<GemsPack> GemsPacksDictionary;
    OrderedDictionary<GoldPack> GoldPacksDictionary;
    OrderedDictionary<FeatureDictionary> FullFeaturesDictionary;
    OrderedDictionary<TimerVariables> TimerVariablesDictionary;
    OrderedDictionary<Game> GamesDictionary;            // ids 1..6, playable
    OrderedDictionary<Game> UnavailableGamesDictionary; // ids from 7, announced
    OrderedDictionary<std::vector<Achievement>> AchievementsDictionary;
    double Version = 0.0;

    /// "Level_" + n, or the highest level of the file when there is no such entry.
    [[nodiscard]] const Level& GetLevelFor(int levelNumber) const;
    /// "Game_" + n: prices for the n-th game of the player's collection, from 1.
    [[nodiscard]] const GamePrice& GetGamePricesFor(int position) const;

    /// The "Tasks" list of a game name or of "GameTask" / "PreRoll". Drawing a task fills
    /// in its values in place, hence the mutable form.
    [[nodiscard]] std::vector<Task>& GetTasksListFor(std::string_view name);
    [[nodiscard]] const std::vector<Task>& GetTasksListFor(std::string_view name) const;
    [[nodiscard]] std::vector<Task>& GetTasksListFor(int gameId);
    [[nodiscard]] const std::vector<Task>& GetTasksListFor(int gameId) const;
    template <GameIdEnum E> [[nodiscard]] std::vector<Task>& GetTasksListFor(E game)
    {
        return GetTasksListFor(static_cast<int>(game));
    }

    /// Feature name → feature of a game, or null when the game has no "Features" entry.
    [[nodiscard]] FeatureDictionary* GetFeaturesDictionaryFor(std::string_view gameName);
    [[nodiscard]] const FeatureDictionary* GetFeaturesDictionaryFor(std::string_view name) const;
    [[nodiscard]] FeatureDictionary* GetFeaturesDictionaryFor(int gameId);
    [[nodiscard]] const FeatureDictionary* GetFeaturesDictionaryFor(int gameId) const;
    template <GameIdEnum E> [[nodiscard]] FeatureDictionary* GetFeaturesDictionaryFor(E game)
    {
        return GetFeaturesDictionaryFor(static_cast<int>(game));
    }
    /// A game's feature by name, or null when the game or the name is missing.
    [[nodiscard]] Feature* FindFeature(int gameId, std::string_view featureName);
    /// The first feature of the game, in file order, with this id; null when the game is not
    /// playable or has no such feature.
    [[nodiscard]] Feature* GetFeature(int gameId, int featureId);
    [[nodiscard]] const Feature* GetFeature(int gameId, int featureId) const;

    /// The playable game with this id or name, or null.
    [[nodiscard]] const Game* FindGame(int gameId) const;
    [[nodiscard]] const Game* FindGame(std::string_view name) const;
    template <GameIdEnum E> [[nodiscard]] const Game* FindGame(E game) const
    {
        return FindGame(static_cast<int>(game));
    }

    [[nodiscard]] const std::vector<Achievement>& GetAchievementsFor(std::string_view name) const;
    [[nodiscard]] std::vector<Achievement>& GetAchievementsFor(std::string_view name);
    [[nodiscard]] const TaskPack& GetTaskPack(std::string_view key) const;
    [[nodiscard]] const GemsPack& GetGemsPack(std::string_view key) const;
    [[nodiscard]] const GoldPack& GetGoldPack(std::string_view key) const;
    [[nodiscard]] const TimerVariables& GetTimerVariables(std::string_view key) const;

    /// The configuration's section names, in the order they are read.
    static constexpr std::array<std::string_view, 12> kSections = {
        "UserStartStats", "Tasks",    "Prices",         "Levels", "TasksPacks",   "GemsPacks",
        "GoldPacks",      "Features", "TimerVariables", "Games",  "Achievements", "Version"};
    /// Pack keys the program names itself.
    static constexpr std::array<std::string_view, 12> kNamedPacks = {
        "WoodenPack", "SilverPack", "GiantPack",     "Gold",         "Platinum", "Diamond",
        "VideoPack",  "SuperGold",  "SuperPlatinum", "SuperDiamond", "Wooden",   "Silver"};
    static constexpr std::array<std::string_view, 6> kGemsPacks = {"Pack1", "Pack2", "Pack3",
                                                                   "Pack4", "Pack5", "Pack6"};
    static constexpr std::array<std::string_view, 3> kGoldPacks = {"Gold1", "Gold2", "Gold3"};
    static constexpr std::array<std::string_view, 3> kIntervals = {"Interval_1", "Interval_2",
                                                                   "Interval_3"};
    static constexpr std::string_view kBonusTasks = "GameTask";
    static constexpr std::string_view kPreRollTasks = "PreRoll";
};

} // namespace bv
