#pragma once
// The leader list a player gets back after submitting a record: the top rows, then a gap
// row "..." wherever places are skipped, then the rows around the player, whose own row is
// marked "sl": 1.
#include "Storage.h"

#include "engine/Json.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace bv::server
{

class LeaderList
{
public:
    static constexpr int64_t kTopCount = 3;
    static constexpr int64_t kNeighbours = 2; ///< rows shown above and below the player

    /// The spans to show for a player at `ownPlace` (1-based), in order; a gap row goes
    /// between two spans. Places past the end of the ranking simply yield no rows.
    [[nodiscard]] static std::vector<PlaceSpan> Plan(int64_t ownPlace);

    /// Reads the planned rows and writes the answer: an array of {"n", "p", "s", "sl", "l"}.
    [[nodiscard]] static Json Build(Storage& storage, std::string_view gameName,
                                    std::string_view userId, int64_t ownPlace);
    /// The answer from rows read already, one list per planned span.
    [[nodiscard]] static Json Build(const std::vector<std::vector<LeaderRow>>& spans,
                                    std::string_view userId);

    /// The row objects, the gap row's score, place and level being 0.
    [[nodiscard]] static Json Row(const LeaderRow& row, bool own);
    [[nodiscard]] static Json GapRow();
};

} // namespace bv::server
