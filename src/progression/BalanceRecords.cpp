/*
 * Turns a configuration document into typed records and answers the look-ups made on them
 * afterwards. Text is parsed first, then the document passes a check for its sections and one for
 * the bounds of its values before the sections are read one by one into their dictionaries. The
 * version and the search for missing keys come last, because that search compares finished
 * dictionaries with each other. A failure at any step throws, so a caller gets a complete set of
 * records or none. The look-ups hand out references and pointers into the dictionaries, which hold
 * only as long as the records do.
 */
#include "progression/BalanceRecords.h"

#include "progression/BalanceCheck.h"
#include "progression/RecordJson.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>

namespace bv
{

namespace
{

// The result refers into the document, so the document has to outlive it.
const Json& Section(const Json& document, std::string_view name)
{
    const auto it = document.find(name);
    if (it == document.end())
    {
        throw ConfigurationError(fmt::format("the configuration lacks the section \"{}\"", name));
    }
    return *it;
}

void RequireObject(const Json& value, std::string_view where)
{
    if (!value.is_object())
    {
        throw RecordError(fmt::format("\"{}\" is not a JSON object", where));
    }
}

void RequireArray(const Json& value, std::string_view where)
{
    if (!value.is_array())
    {
        throw RecordError(fmt::format("\"{}\" is not a JSON array", where));
    }
}

/// Runs `read` and puts the place of the failing record in front of the reason.
template <class F> auto At(std::string_view where, F&& read)
{
    // Only RecordError gets the place added; other exceptions pass through with their own text. A
    // reason "x" raised while reading Level_3 comes out as "Levels / Level_3: x".
    try
    {
        return read();
    }
    catch (const RecordError& e)
    {
        throw RecordError(fmt::format("{}: {}", where, e.what()));
    }
}

// Reads a section whose members are one record each. The kind check runs inside At, so a member
// that is not an object is reported with its section and key as well.
template <class T>
void ReadObjects(const Json& document, std::string_view section, OrderedDictionary<T>& out)
{
    const Json& value = Section(document, section);
    RequireObject(value, section);
    for (const auto& [key, item] : value.items())
    {
        out.Set(key, At(fmt::format("{} / {}", section, key),
                        [&]
                        {
                            RequireObject(item, key);
                            return T::FromJson(item);
                        }));
    }
}

// Reads a section whose members are lists of records. One bad item rejects the whole document, and
// the message names the list, not the position in it. An empty list is accepted and stored as an
// empty vector.
template <class T>
void ReadLists(const Json& document, std::string_view section,
               OrderedDictionary<std::vector<T>>& out)
{
    const Json& value = Section(document, section);
    RequireObject(value, section);
    for (const auto& [key, list] : value.items())
    {
        out.Set(key, At(fmt::format("{} / {}", section, key),
                        [&]
                        {
                            RequireArray(list, key);
                            std::vector<T> records;
                            records.reserve(list.size());
                            for (const Json& item : list)
                            {
                                records.push_back(T::FromJson(item));
                            }
                            return records;
                        }));
    }
}

void ReadFeatures(const Json& document, OrderedDictionary<FeatureDictionary>& out)
{
    const Json& value = Section(document, "Features");
    RequireObject(value, "Features");
    for (const auto& [gameName, features] : value.items())
    {
        RequireObject(features, gameName);
        // The entry goes in empty and is filled through the reference, so a game with an empty
        // object still has a dictionary. Nothing may be added to the outer dictionary until the
        // inner loop is done, as that could leave the reference dangling.
        FeatureDictionary& dictionary = out.Set(gameName, {});
        for (const auto& [featureName, item] : features.items())
        {
            dictionary.Set(featureName, At(fmt::format("Features / {} / {}", gameName, featureName),
                                           [&] { return Feature::FromJson(item); }));
        }
    }
}

void ReadTimerVariables(const Json& document, OrderedDictionary<TimerVariables>& out)
{
    const Json& value = Section(document, "TimerVariables");
    RequireObject(value, "TimerVariables");
    for (const auto& [key, item] : value.items())
    {
        // The size is checked before any element is read, so the indexes 0 to 3 below exist in the
        // list.
        if (!item.is_array() || item.size() != 4)
        {
            throw RecordError(fmt::format("TimerVariables / {}: not a list of four integers", key));
        }
        TimerVariables numbers{};
        for (std::size_t i = 0; i < numbers.size(); ++i)
        {
            // The range test comes before the conversion because get<int> would narrow a large
            // number without an error. 3000000000 is an integer but above the int maximum of
            // 2147483647, so it is refused; 2.5 already fails the integer test.
            if (!item[i].is_number_integer() || !record::FitsIn<int>(item[i]))
            {
                throw RecordError(
                    fmt::format("TimerVariables / {}: not a list of four integers", key));
            }
            numbers[i] = item[i].get<int>();
        }
        out.Set(key, numbers);
    }
}

void ReadGames(const Json& document, BalanceRecords& records)
{
    const Json& value = Section(document, "Games");
    RequireObject(value, "Games");
    for (const auto& [key, item] : value.items())
    {
        Game game = At(fmt::format("Games / {}", key),
                       [&]
                       {
                           RequireObject(item, key);
                           return Game::FromJson(item);
                       });
        // The id, not the key, decides the dictionary: with 7 as the first unavailable id, 6 is
        // playable and 7 is only announced. The look-ups by id and name search the playable ones
        // alone, so an announced game is not found there.
        if (game.id < Game::kFirstUnavailableId)
        {
            records.GamesDictionary.Set(key, std::move(game));
        }
        else
        {
            records.UnavailableGamesDictionary.Set(key, std::move(game));
        }
    }
}

// Accepts the text only if all of it is one finite number. "1.25" gives 1.25, while an empty text,
// "1.2b" and " 1.2" give none.
std::optional<double> ParseDecimal(std::string_view text)
{
    double value = 0.0;
    const char* end = text.data() + text.size();
    // from_chars ignores the locale, so the separator is a point on every machine. The fixed
    // format takes no exponent: "1e5" stops at the "e" and fails the test for the end of the text.
    const auto result = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    // "inf" and "nan" read as numbers too; a version of either would pin every client to
    // its copy for good.
    if (result.ec != std::errc{} || result.ptr != end || !std::isfinite(value))
    {
        return std::nullopt;
    }
    return value;
}

bool HasTaskWithId(const std::vector<Task>& tasks, int id)
{
    for (const Task& task : tasks)
    {
        if (task.id == id)
        {
            return true;
        }
    }
    return false;
}

} // namespace

// Needs no other section, so a document's version can be read without building its records. A
// version written as a JSON number instead of a string counts as none.
std::optional<double> BalanceRecords::ReadVersion(const Json& document)
{
    if (!document.is_object())
    {
        return std::nullopt;
    }
    const auto it = document.find("Version");
    if (it == document.end() || !it->is_string())
    {
        return std::nullopt;
    }
    return ParseDecimal(it->get_ref<const std::string&>());
}

BalanceRecords BalanceRecords::FromJson(const Json& document)
{
    if (!document.is_object())
    {
        throw RecordError("the configuration is not a JSON object");
    }
    // Called only for the exception. A missing section is thus reported before any value is looked
    // at, and "Version" is covered here too.
    for (std::string_view section : kSections)
    {
        Section(document, section);
    }
    // Runs before the records are built, so a value out of bounds stops the load early. It passes
    // over members of the wrong kind, which the readers below then refuse.
    if (const std::optional<std::string> refusal = CheckBalanceValues(document))
    {
        throw ConfigurationError(*refusal);
    }

    BalanceRecords records;
    // The readers stop at the first error, so their order decides which one is reported when a
    // document has several.
    records.StartStats = At("UserStartStats",
                            [&]
                            {
                                const Json& stats = Section(document, "UserStartStats");
                                RequireObject(stats, "UserStartStats");
                                return UserStartStats::FromJson(stats);
                            });
    ReadLists(document, "Tasks", records.TasksDictionary);
    ReadObjects(document, "Prices", records.GamesPricesDictionary);
    ReadObjects(document, "Levels", records.LevelsDictionary);
    ReadObjects(document, "TasksPacks", records.TaskPackDictionary);
    ReadObjects(document, "GemsPacks", records.GemsPacksDictionary);
    ReadObjects(document, "GoldPacks", records.GoldPacksDictionary);
    ReadFeatures(document, records.FullFeaturesDictionary);
    ReadTimerVariables(document, records.TimerVariablesDictionary);
    ReadGames(document, records);
    ReadLists(document, "Achievements", records.AchievementsDictionary);

    // The section is known to exist by now; none here means it is not a string or not a plain
    // decimal.
    const std::optional<double> version = ReadVersion(document);
    if (!version)
    {
        throw RecordError("\"Version\" is not a decimal number written as a string");
    }
    records.Version = *version;

    // Has to follow all the readers, since it looks across dictionaries: games against tasks,
    // achievements and prices.
    const std::vector<std::string> missing = records.FindMissingKeys();
    if (!missing.empty())
    {
        throw ConfigurationError(fmt::format("{}", fmt::join(missing, "; ")));
    }
    return records;
}

std::optional<BalanceRecords> BalanceRecords::FromText(std::string_view text, std::string* error)
{
    const std::optional<Json> document = ParseJson(text);
    // Text that does not parse is told apart from a document that parses but is refused below,
    // whose reason comes from the exception.
    if (!document)
    {
        if (error)
        {
            *error = "the text is not JSON";
        }
        return std::nullopt;
    }
    try
    {
        // Catching std::exception turns failures of the JSON library or of memory into a reason
        // too, not just the two configuration errors. On success the error string is left as it
        // was.
        return FromJson(*document);
    }
    catch (const std::exception& e)
    {
        if (error)
        {
            *error = e.what();
        }
        return std::nullopt;
    }
}

// Collects every gap instead of stopping at the first, so one run shows all that has to be added
// to a document. FromJson joins the entries into a single message.
std::vector<std::string> BalanceRecords::FindMissingKeys() const
{
    std::vector<std::string> missing;
    // The description is built on each call, even when the key is present, so its arguments must
    // be valid in both cases. That is why checks that read a game's fields sit behind a null test.
    auto require = [&missing](bool present, std::string what)
    {
        if (!present)
        {
            missing.push_back(std::move(what));
        }
    };

    // Counts the games found under their expected names; the price check further down uses it as
    // the size of the largest collection a player can have.
    int playableGames = 0;
    for (int id = 1; id < Game::kFirstUnavailableId; ++id)
    {
        const std::string_view name = Game::MemberNameOf(id);
        const Game* game = GamesDictionary.Find(name);
        require(game != nullptr, fmt::format("Games / {}", name));
        if (game)
        {
            ++playableGames;
            // The key, the id and the name must agree, because some look-ups go by key and others
            // by the id field.
            require(game->id == id && game->name == name,
                    fmt::format("Games / {}: id {} and name \"{}\" do not match the key", name,
                                game->id, game->name));
            // Each game's taskId must point at an entry of the bonus list. A missing list fails
            // here for each game and once more on its own below.
            const auto* bonus = TasksDictionary.Find(kBonusTasks);
            require(bonus && HasTaskWithId(*bonus, game->taskId),
                    fmt::format("Tasks / {}: task {} of {}", kBonusTasks, game->taskId, name));
        }
        // Tasks and achievements are required for every playable id, even when the game itself is
        // absent, so one missing game can add several entries.
        require(TasksDictionary.Contains(name), fmt::format("Tasks / {}", name));
        require(AchievementsDictionary.Contains(name), fmt::format("Achievements / {}", name));
    }
    // Goes over the whole dictionary, so it also reaches games stored under a key that belongs to
    // none of the ids above.
    for (const auto& [key, game] : GamesDictionary)
    {
        require(game.name == key, fmt::format("Games / {}: named \"{}\"", key, game.name));
    }
    require(TasksDictionary.Contains(kBonusTasks), fmt::format("Tasks / {}", kBonusTasks));
    require(TasksDictionary.Contains(kPreRollTasks), fmt::format("Tasks / {}", kPreRollTasks));
    // Prices go by position in the collection, not by game id. With six games found, Game_1 to
    // Game_6 must exist; with four, Game_1 to Game_4 are enough.
    for (int position = 1; position <= playableGames; ++position)
    {
        const std::string key = fmt::format("Game_{}", position);
        require(GamesPricesDictionary.Contains(key), "Prices / " + key);
    }
    // GetLevelFor falls back to an existing level and throws when there is none, so one entry is
    // the least it needs.
    require(!LevelsDictionary.IsEmpty(), "Levels: no level");
    for (std::string_view key : kNamedPacks)
    {
        require(TaskPackDictionary.Contains(key), fmt::format("TasksPacks / {}", key));
    }
    for (std::string_view key : kGemsPacks)
    {
        require(GemsPacksDictionary.Contains(key), fmt::format("GemsPacks / {}", key));
    }
    for (std::string_view key : kGoldPacks)
    {
        require(GoldPacksDictionary.Contains(key), fmt::format("GoldPacks / {}", key));
    }
    for (std::string_view key : kIntervals)
    {
        require(TimerVariablesDictionary.Contains(key), fmt::format("TimerVariables / {}", key));
    }
    for (const auto& [gameName, features] : FullFeaturesDictionary)
    {
        for (const auto& [featureName, feature] : features)
        {
            // A parentID of 0 means the feature has no parent.
            if (feature.parentID == 0)
            {
                continue;
            }
            bool parentFound = false;
            // Searches all features of the same game, so a parent may stand after its child in the
            // file. A feature of another game does not count as parent.
            for (const auto& entry : features)
            {
                parentFound = parentFound || entry.second.id == feature.parentID;
            }
            require(parentFound, fmt::format("Features / {} / {}: parent {}", gameName, featureName,
                                             feature.parentID));
        }
    }
    return missing;
}

// Tries the exact key first and falls back on the levelValue fields. With levels 1, 2 and 5 in the
// file, 2 gets its own entry, 3 and 9 get level 5, and 0 gets level 1.
const Level& BalanceRecords::GetLevelFor(int levelNumber) const
{
    if (const Level* level = LevelsDictionary.Find(fmt::format("Level_{}", levelNumber)))
    {
        return *level;
    }
    // A number past the top (or in a gap) gets the top level; one below the first entry the
    // first level, so that a profile never reads a level the file does not hold.
    const Level* highest = nullptr;
    const Level* lowest = nullptr;
    for (const auto& [key, level] : LevelsDictionary)
    {
        if (!highest || level.levelValue > highest->levelValue)
        {
            highest = &level;
        }
        if (!lowest || level.levelValue < lowest->levelValue)
        {
            lowest = &level;
        }
    }
    // Both pointers are set on the first pass of the loop, so this one test also covers the use of
    // lowest below.
    if (!highest)
    {
        throw ConfigurationError("the configuration has no levels");
    }
    return levelNumber < lowest->levelValue ? *lowest : *highest;
}

// Records that came through FromJson hold a price for each position from 1 to the number of
// playable games found; other positions have no such promise.
const GamePrice& BalanceRecords::GetGamePricesFor(int position) const
{
    return GamesPricesDictionary.At(fmt::format("Game_{}", position));
}

std::vector<Task>& BalanceRecords::GetTasksListFor(std::string_view name)
{
    return TasksDictionary.At(name);
}

const std::vector<Task>& BalanceRecords::GetTasksListFor(std::string_view name) const
{
    return TasksDictionary.At(name);
}

// An empty name marks an id that belongs to no known game. It is refused here with the id in the
// message, which a look-up by an empty key could not give.
std::vector<Task>& BalanceRecords::GetTasksListFor(int gameId)
{
    const std::string_view name = Game::MemberNameOf(gameId);
    if (name.empty())
    {
        throw ConfigurationError(fmt::format("no task list for game id {}", gameId));
    }
    return TasksDictionary.At(name);
}

const std::vector<Task>& BalanceRecords::GetTasksListFor(int gameId) const
{
    // The mutable overload only looks up and changes nothing, so the cast keeps one implementation
    // for both forms. It must stay free of writes for that reason.
    return const_cast<BalanceRecords*>(this)->GetTasksListFor(gameId);
}

FeatureDictionary* BalanceRecords::GetFeaturesDictionaryFor(std::string_view gameName)
{
    return FullFeaturesDictionary.Find(gameName);
}

const FeatureDictionary* BalanceRecords::GetFeaturesDictionaryFor(std::string_view name) const
{
    return FullFeaturesDictionary.Find(name);
}

// Unlike the task lists, features are optional: an unknown id and a game without an entry both
// give null instead of an exception.
FeatureDictionary* BalanceRecords::GetFeaturesDictionaryFor(int gameId)
{
    const std::string_view name = Game::MemberNameOf(gameId);
    return name.empty() ? nullptr : FullFeaturesDictionary.Find(name);
}

const FeatureDictionary* BalanceRecords::GetFeaturesDictionaryFor(int gameId) const
{
    return const_cast<BalanceRecords*>(this)->GetFeaturesDictionaryFor(gameId);
}

// Does not ask whether the game is playable, while GetFeature by id does.
Feature* BalanceRecords::FindFeature(int gameId, std::string_view featureName)
{
    FeatureDictionary* features = GetFeaturesDictionaryFor(gameId);
    return features ? features->Find(featureName) : nullptr;
}

Feature* BalanceRecords::GetFeature(int gameId, int featureId)
{
    const std::string_view name = Game::MemberNameOf(gameId);
    // The game must be in the playable dictionary, so features configured for a game that is
    // absent from it are not returned.
    if (name.empty() || !GamesDictionary.Contains(name))
    {
        return nullptr;
    }
    FeatureDictionary* features = FullFeaturesDictionary.Find(name);
    if (!features)
    {
        return nullptr;
    }
    // Features are keyed by name, so a search by id has to walk them; with a repeated id the first
    // one wins.
    for (auto& [key, feature] : *features)
    {
        if (feature.id == featureId)
        {
            return &feature;
        }
    }
    return nullptr;
}

const Feature* BalanceRecords::GetFeature(int gameId, int featureId) const
{
    return const_cast<BalanceRecords*>(this)->GetFeature(gameId, featureId);
}

// Compares the id field and not the key, in a linear search over the playable games.
const Game* BalanceRecords::FindGame(int gameId) const
{
    for (const auto& [key, game] : GamesDictionary)
    {
        if (game.id == gameId)
        {
            return &game;
        }
    }
    return nullptr;
}

const Game* BalanceRecords::FindGame(std::string_view name) const
{
    return GamesDictionary.Find(name);
}

const std::vector<Achievement>& BalanceRecords::GetAchievementsFor(std::string_view name) const
{
    return AchievementsDictionary.At(name);
}

std::vector<Achievement>& BalanceRecords::GetAchievementsFor(std::string_view name)
{
    return AchievementsDictionary.At(name);
}

// The keys in kNamedPacks are checked when a document is loaded, and the gems packs, gold packs
// and intervals have lists of their own. A new key used by the program belongs in the matching
// list, so that a document without it is refused at load.
const TaskPack& BalanceRecords::GetTaskPack(std::string_view key) const
{
    return TaskPackDictionary.At(key);
}

const GemsPack& BalanceRecords::GetGemsPack(std::string_view key) const
{
    return GemsPacksDictionary.At(key);
}

const GoldPack& BalanceRecords::GetGoldPack(std::string_view key) const
{
    return GoldPacksDictionary.At(key);
}

const TimerVariables& BalanceRecords::GetTimerVariables(std::string_view key) const
{
    return TimerVariablesDictionary.At(key);
}

} // namespace bv
