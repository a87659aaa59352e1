#pragma once
// The values of a configuration document against the bounds each record writes next to its
// fields (FieldBounds.h): counts, chances, ranges, tiers, parents, prices, experience and the
// version. The game runs it before it keeps a download or reads a stored copy, the server
// before it publishes one. Works on the JSON alone, so it links without the game.
#include "engine/JsonFwd.h"

#include <cstddef>
#include <optional>
#include <string>

namespace bv
{

/// The most bytes of configuration text the game reads and the server publishes (the
/// shipped file is under 100 KB).
inline constexpr size_t kMaxBalanceBytes = size_t{2} << 20;

/// The first value past its bound, named by its place and field, for example
/// "TasksPacks / Gold / tasksCount: 1000000000 is above 100"; none when every value keeps
/// its bounds. Members of the wrong kind are left to the record reader.
[[nodiscard]] std::optional<std::string> CheckBalanceValues(const Json& document);

} // namespace bv
