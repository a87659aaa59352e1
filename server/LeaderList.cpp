/*
 * Turns a player's place into the ranges of places to show, reads those ranges from storage and
 * flattens them into one JSON array. The storage overload of Build only plans and loads, then
 * hands the rows to the other overload, which also serves rows read elsewhere. Nothing is kept
 * between calls.
 */
#include "LeaderList.h"

#include <algorithm>

namespace bv::server
{

std::vector<PlaceSpan> LeaderList::Plan(int64_t ownPlace)
{
    const PlaceSpan top{.first = 1, .last = kTopCount};
    const PlaceSpan around{.first = std::max<int64_t>(1, ownPlace - kNeighbours),
                           .last = ownPlace + kNeighbours};
    // Spans that touch or overlap are shown as one, with no gap row between them.
    if (around.first <= top.last + 1)
    {
        return {PlaceSpan{.first = 1, .last = std::max(top.last, around.last)}};
    }
    return {top, around};
}

Json LeaderList::Build(Storage& storage, std::string_view gameName, std::string_view userId,
                       int64_t ownPlace)
{
    std::vector<std::vector<LeaderRow>> spans;
    for (const PlaceSpan& span : Plan(ownPlace))
    {
        spans.push_back(storage.LoadLeaders(gameName, span.first, span.last - span.first + 1));
    }
    return Build(spans, userId);
}

Json LeaderList::Build(const std::vector<std::vector<LeaderRow>>& spans, std::string_view userId)
{
    Json answer = Json::array();
    bool first = true;
    for (const std::vector<LeaderRow>& rows : spans)
    {
        // An empty span is passed over before the gap check, so a gap row stands only between two
        // spans that have rows, never first or last.
        if (rows.empty())
        {
            continue;
        }
        if (!first)
        {
            answer.push_back(GapRow());
        }
        first = false;
        for (const LeaderRow& row : rows)
        {
            answer.push_back(Row(row, row.userId == userId));
        }
    }
    return answer;
}

Json LeaderList::Row(const LeaderRow& row, bool own)
{
    Json item = Json::object();
    item["n"] = row.userName;
    item["p"] = row.place;
    item["s"] = row.score;
    item["sl"] = own ? 1 : 0;
    item["l"] = row.level;
    return item;
}

Json LeaderList::GapRow()
{
    return Row(LeaderRow{.place = 0, .userId = {}, .userName = "...", .score = 0, .level = 0},
               false);
}

} // namespace bv::server
