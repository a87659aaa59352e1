#pragma once
// The bounds a configuration's values must keep, written by each record next to its fields
// (a record's kBounds and kOrdered). BalanceCheck tests a document against them before the
// game keeps it, and the server before it publishes one: a value past its bound (a pack of
// 10^9 tasks, a negative price, a tier 9) would otherwise be stored and used at every start.
// Header only and without the game's code, so the server links the check alone.
#include <string_view>

namespace bv
{

/// A number member, or every element of a number list, within [min, max].
struct FieldBound
{
    std::string_view field;
    double min = 0;
    double max = 0;
};

/// Two members of one record where `low` must not exceed `high` (a range's two ends).
struct OrderedFields
{
    std::string_view low;
    std::string_view high;
};

/// Shared limits, generous against any sensible configuration.
namespace bounds
{
inline constexpr double kCurrency = 1'000'000'000; // gold or gems in one price or award
inline constexpr double kExperience = 1'000'000'000;
inline constexpr double kLevel = 1000;         // a player level
inline constexpr double kSeconds = 31'536'000; // a year
inline constexpr double kTarget = 1'000'000;   // a task's target or a per-level value
inline constexpr double kPoints = 1'000'000;   // score points of one action
inline constexpr double kId = 1'000'000;       // ids of tasks, features, achievements, packs
inline constexpr double kPercent = 100;
inline constexpr double kDollars = 10'000; // a real-money price
inline constexpr double kTasksPerPack = 100;
inline constexpr double kPercentPerLevel = 1000; // a per-level modifier
} // namespace bounds

} // namespace bv
