#pragma once
// One row of a leader list as the records service answers it: a JSON array of objects with
// "n" (name), "p" (place), "s" (score), "sl" (1: the row is highlighted) and "l" (level).
// A row named "..." stands for skipped places; its score and level are shown as "...".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bv
{

struct RecordItem
{
    std::string n; ///< player name
    int p = 0;     ///< place, from 1
    int s = 0;     ///< score
    int sl = 0;    ///< 1 marks the highlighted row
    int l = 0;     ///< player level

    [[nodiscard]] bool IsGap() const { return n == kGapName; }
    [[nodiscard]] bool IsHighlighted() const { return sl == 1; }

    /// The rows of a records answer; none (and a log line) when the text is not a JSON array
    /// of such objects. A member that is missing keeps its default; one of another type
    /// makes the answer unusable.
    [[nodiscard]] static std::optional<std::vector<RecordItem>> ParseList(std::string_view answer);

    bool operator==(const RecordItem&) const = default;

    static constexpr const char* kGapName = "...";
};

} // namespace bv
