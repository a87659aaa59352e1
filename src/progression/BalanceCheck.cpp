/*
 * Checks the values of a parsed configuration and describes the first one that is out of range or
 * contradicts another. CheckBalanceValues runs one check per section; they share CheckRecord,
 * which applies the limits declared by each record type, and add rules that span several fields or
 * entries. A broken rule throws Refusal, which ends the whole check and becomes the returned text.
 * Missing fields and wrong types are mostly passed over, because the reader that builds the
 * records deals with shapes.
 */
#include "progression/BalanceCheck.h"

#include "engine/Json.h"
#include "progression/Achievement.h"
#include "progression/Feature.h"
#include "progression/Game.h"
#include "progression/GamePrice.h"
#include "progression/GemsPack.h"
#include "progression/GoldPack.h"
#include "progression/Level.h"
#include "progression/Task.h"
#include "progression/TaskPack.h"
#include "progression/UserStartStats.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <span>
#include <string_view>

namespace bv
{

namespace
{

/// Thrown inside the check with the place and the reason; caught at the top.
struct Refusal
{
    std::string text;
};

// Joins the parts as place, field and reason: "Tasks", a list's key and "no task" become "Tasks /
// key: no task". Because it never returns, callers may rely on the tested condition in the lines
// after it.
[[noreturn]] void Refuse(std::string_view where, std::string_view field, std::string reason)
{
    throw Refusal{fmt::format("{} / {}: {}", where, field, reason)};
}

std::string Number(double value)
{
    // The default format gives the shortest text that reads back as the same number, so the
    // message shows the value without rounding.
    return fmt::format("{}", value);
}

void CheckNumber(std::string_view where, const FieldBound& bound, const Json& value)
{
    if (!value.is_number())
    {
        return; // the reader refuses the wrong kind
    }
    const double number = value.get<double>();
    // Tested before the limits, because a NaN compares false with both of them and would pass. The
    // limits themselves are allowed values.
    if (!std::isfinite(number))
        Refuse(where, bound.field, "not a finite number");
    if (number < bound.min)
        Refuse(where, bound.field, fmt::format("{} is below {}", Number(number), bound.min));
    if (number > bound.max)
        Refuse(where, bound.field, fmt::format("{} is above {}", Number(number), bound.max));
}

void CheckBounds(std::string_view where, const Json& record, std::span<const FieldBound> bounds)
{
    if (!record.is_object())
        return;
    for (const FieldBound& bound : bounds)
    {
        const auto it = record.find(bound.field);
        if (it == record.end())
            continue;
        // One bound serves a single number and a list alike; in a list it applies to each element,
        // and an element that is not a number is left to the reader.
        if (it->is_array())
        {
            for (const Json& element : *it)
                CheckNumber(where, bound, element);
        }
        else
        {
            CheckNumber(where, bound, *it);
        }
    }
}

double NumberOr(const Json& record, std::string_view field, double otherwise)
{
    const auto it = record.find(field);
    return (it != record.end() && it->is_number()) ? it->get<double>() : otherwise;
}

void CheckOrdered(std::string_view where, const Json& record,
                  std::span<const OrderedFields> ordered)
{
    if (!record.is_object())
        return;
    for (const OrderedFields& pair : ordered)
    {
        // A missing field counts as 0, so a low of 5 without a high is refused as 5 above 0, while
        // a missing low passes beside any high that is not negative. Equal values pass.
        const double low = NumberOr(record, pair.low, 0);
        const double high = NumberOr(record, pair.high, 0);
        if (low > high)
            Refuse(where, pair.low,
                   fmt::format("{} is above {} ({})", Number(low), pair.high, Number(high)));
    }
}

template <class Record> void CheckRecord(std::string_view where, const Json& record)
{
    CheckBounds(where, record, Record::kBounds);
    // The ordering rules are optional: a record type without kOrdered compiles to the bounds check
    // alone, but each type used here must declare kBounds.
    if constexpr (requires { Record::kOrdered; })
        CheckOrdered(where, record, Record::kOrdered);
}

/// Calls `check(where, item)` for each member of an object section.
template <class F> void ForEachEntry(const Json& document, std::string_view section, F&& check)
{
    const auto it = document.find(section);
    // A section that is absent or no object is skipped and not refused, so the callbacks run for
    // existing entries only. They still have to test the kind of the entry itself.
    if (it == document.end() || !it->is_object())
        return;
    for (const auto& [key, item] : it->items())
        check(fmt::format("{} / {}", section, key), key, item);
}

void CheckTaskLists(const Json& document)
{
    ForEachEntry(document, "Tasks",
                 [](const std::string& where, const std::string& key, const Json& list)
                 {
                     if (!list.is_array())
                         return;
                     // Packs and level-ups draw from every list but the scripted one.
                     if (list.empty() && key != "PreRoll")
                         Refuse("Tasks", key, "no task");
                     // The place counts from 0, so the first task of a list is reported as entry
                     // 0.
                     for (size_t i = 0; i < list.size(); ++i)
                         CheckRecord<Task>(fmt::format("{} / {}", where, i), list[i]);
                 });
}

void CheckPrices(const Json& document)
{
    ForEachEntry(document, "Prices",
                 [](const std::string& where, const std::string&, const Json& price)
                 {
                     CheckRecord<GamePrice>(where, price);
                     if (!price.is_object())
                         return;
                     for (const char* tier : {"Tier_1", "Tier_2", "Tier_3", "Tier_4"})
                     {
                         const auto it = price.find(tier);
                         // A tier that is left out is not refused here; those present are held to
                         // the limits of Tier.
                         if (it != price.end())
                             CheckRecord<Tier>(fmt::format("{} / {}", where, tier), *it);
                     }
                 });
}

void CheckPacks(const Json& document)
{
    ForEachEntry(document, "TasksPacks",
                 [](const std::string& where, const std::string&, const Json& pack)
                 {
                     CheckRecord<TaskPack>(where, pack);
                     // A pack that yields no tasks needs no drop chances, and a missing count is
                     // taken as 0.
                     if (!pack.is_object() || NumberOr(pack, "tasksCount", 0) <= 0)
                         return;
                     // The chances need not add up to a fixed total, they only must not all be 0.
                     // With 0 for every level but one at 5 the sum is 5 and the pack passes.
                     // Levels count from 1, as in the field names, and the refusal names the first
                     // level's field on behalf of them all.
                     double chances = 0;
                     for (int level = 1; level <= TaskPack::kTaskLevels; ++level)
                         chances += NumberOr(pack, fmt::format("dropChanceTaskLvl_{}", level), 0);
                     if (chances <= 0)
                         Refuse(where, "dropChanceTaskLvl_1",
                                "every drop chance is 0 in a pack that yields tasks");
                 });
}

/// Parents within one game: each names a feature of that game, and following them ends.
void CheckFeatureParents(const std::string& where, const Json& features)
{
    // Filled completely before any parent is followed, since a feature may be listed ahead of its
    // parent.
    std::map<int64_t, int64_t> parentOf; // feature id -> parent id (0: none)
    for (const auto& [name, feature] : features.items())
    {
        if (feature.is_object())
            parentOf[static_cast<int64_t>(NumberOr(feature, "id", 0))] =
                static_cast<int64_t>(NumberOr(feature, "parentID", 0));
    }
    for (const auto& [name, feature] : features.items())
    {
        if (!feature.is_object())
            continue;
        const std::string place = fmt::format("{} / {}", where, name);
        // Starts with the feature's own id, so a feature that is its own parent is caught at the
        // first step. For 1 with parent 2 and 2 with parent 1, the walk from 1 adds 2, then meets
        // 1 again and refuses.
        std::set<int64_t> seen{static_cast<int64_t>(NumberOr(feature, "id", 0))};
        int64_t parent = static_cast<int64_t>(NumberOr(feature, "parentID", 0));
        // Ends at a feature without a parent: 3 to 2 to 1 to 0 passes. The set also bounds the
        // loop, because each round must add an id not seen before.
        while (parent != 0)
        {
            const auto it = parentOf.find(parent);
            if (it == parentOf.end())
                Refuse(place, "parentID",
                       fmt::format("parent {} is no feature of the game", parent));
            if (!seen.insert(parent).second)
                Refuse(place, "parentID", fmt::format("the parents come back to {}", parent));
            parent = it->second;
        }
    }
}

void CheckFeatures(const Json& document)
{
    ForEachEntry(document, "Features",
                 [](const std::string& where, const std::string&, const Json& features)
                 {
                     if (!features.is_object())
                         return;
                     for (const auto& [name, feature] : features.items())
                         CheckRecord<Feature>(fmt::format("{} / {}", where, name), feature);
                     // Runs after the bounds of all features in the game, so the conversion of ids
                     // to integers works on records that have passed CheckRecord.
                     CheckFeatureParents(where, features);
                 });
}

void CheckTimerVariables(const Json& document)
{
    static constexpr FieldBound kValue{"values", 0, bounds::kCurrency};
    ForEachEntry(document, "TimerVariables",
                 [](const std::string& where, const std::string&, const Json& curve)
                 {
                     if (!curve.is_array())
                         return;
                     for (const Json& value : curve)
                         CheckNumber(where, kValue, value);
                     // The later tests index four numbers, so any other shape has to leave here
                     // first.
                     if (curve.size() != 4 || !curve[0].is_number() || !curve[1].is_number() ||
                         !curve[2].is_number() || !curve[3].is_number())
                         return; // the reader refuses the shape
                     // The four values are the maximum price, minimum price, maximum seconds and
                     // minimum seconds, in that order. So 100, 20, 3600, 600 passes, while 20,
                     // 100, 3600, 600 is refused for its prices. Equal pairs pass.
                     if (curve[1].get<double>() > curve[0].get<double>())
                         Refuse(where, "values", "the minimum price is above the maximum");
                     if (curve[3].get<double>() > curve[2].get<double>())
                         Refuse(where, "values", "the minimum seconds are above the maximum");
                 });
}

void CheckAchievements(const Json& document)
{
    ForEachEntry(
        document, "Achievements",
        [](const std::string& where, const std::string&, const Json& list)
        {
            if (!list.is_array())
                return;
            for (size_t i = 0; i < list.size(); ++i)
            {
                const Json& achievement = list[i];
                const std::string place = fmt::format("{} / {}", where, i);
                CheckRecord<Achievement>(place, achievement);
                if (!achievement.is_object())
                    continue;
                const auto values = achievement.find("achValues");
                const auto gems = achievement.find("awardGems");
                if (values == achievement.end() || !values->is_array())
                    continue;
                // Starts at 1 so that there is an earlier stage to compare with; lists of one
                // value or none have nothing to compare. Equal stages are refused too: 10, 50, 100
                // passes and 10, 10, 50 does not. Counting progress relies on this order, as it
                // looks for the first threshold above the progress and treats the last as the
                // highest.
                for (size_t stage = 1; stage < values->size(); ++stage)
                {
                    if ((*values)[stage].is_number() && (*values)[stage - 1].is_number() &&
                        (*values)[stage].get<double>() <= (*values)[stage - 1].get<double>())
                        Refuse(place, "achValues", "the stages do not ascend");
                }
                // Three stages with two awards are refused, as one stage would have no award of
                // its own. A missing award list is not refused here.
                if (gems != achievement.end() && gems->is_array() && gems->size() != values->size())
                    Refuse(place, "awardGems", "not one award per stage");
            }
        });
}

void CheckVersion(const Json& document)
{
    const auto it = document.find("Version");
    if (it == document.end() || !it->is_string())
        return;
    const std::string& text = it->get_ref<const std::string&>();
    double version = 0;
    // Parsing does not depend on the locale, and the fixed format takes no exponent. "1.4" is read
    // to its end and passes; "1.4b" and "1e3" stop at the letter, so the end pointer falls short
    // and they are refused. "inf" does parse, which is why finiteness is tested separately.
    const auto result =
        std::from_chars(text.data(), text.data() + text.size(), version, std::chars_format::fixed);
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size() ||
        !std::isfinite(version) || version < 0)
        Refuse("Version", "Version", fmt::format("\"{}\" is not a finite decimal number", text));
}

} // namespace

// No value means that no rule here was broken, not that the document can be read. Only the first
// broken rule is reported, so the order of the calls decides which one that is.
std::optional<std::string> CheckBalanceValues(const Json& document)
{
    if (!document.is_object())
        return std::nullopt; // the reader refuses the shape
    try
    {
        // This section is a single record and not a set of named entries, so it is checked
        // directly.
        if (const auto stats = document.find("UserStartStats"); stats != document.end())
            CheckRecord<UserStartStats>("UserStartStats", *stats);
        CheckTaskLists(document);
        CheckPrices(document);
        ForEachEntry(document, "Levels",
                     [](const std::string& where, const std::string&, const Json& level)
                     { CheckRecord<Level>(where, level); });
        CheckPacks(document);
        ForEachEntry(document, "GemsPacks",
                     [](const std::string& where, const std::string&, const Json& pack)
                     { CheckRecord<GemsPack>(where, pack); });
        ForEachEntry(document, "GoldPacks",
                     [](const std::string& where, const std::string&, const Json& pack)
                     { CheckRecord<GoldPack>(where, pack); });
        CheckFeatures(document);
        CheckTimerVariables(document);
        ForEachEntry(document, "Games",
                     [](const std::string& where, const std::string&, const Json& game)
                     { CheckRecord<Game>(where, game); });
        CheckAchievements(document);
        CheckVersion(document);
    }
    catch (const Refusal& refusal)
    {
        // Refusal goes no further than this function; callers get its text as an ordinary result.
        return refusal.text;
    }
    return std::nullopt;
}

} // namespace bv
