/*
 * Checks how RecordItem::ParseList turns the JSON answer to a stored record into leader rows. An
 * empty list is a valid answer with no rows, while text of another shape gives no value at all, so
 * callers can tell the two apart.
 */
#include "online/RecordItem.h"

#include <gtest/gtest.h>

#include <string>

namespace bv::test
{
namespace
{

TEST(RecordItemTest, ReadsTheRowsOfALeaderList)
{
    // The third row is a gap, told by the expected IsGap() below, and the fourth has sl set to 1
    // and counts as highlighted. The names cover escaped quotes and non-ASCII letters.
    const std::string answer = R"([
        {"n":"Ann","p":1,"s":900,"sl":0,"l":12},
        {"n":"Bo \"the\" Best","p":2,"s":800,"sl":0,"l":9},
        {"n":"...","p":0,"s":0,"sl":0,"l":0},
        {"n":"Ёжик","p":41,"s":120,"sl":1,"l":3}
    ])";
    const std::optional<std::vector<RecordItem>> rows = RecordItem::ParseList(answer);
    ASSERT_TRUE(rows.has_value());
    const std::vector<RecordItem> expected = {
        {.n = "Ann", .p = 1, .s = 900, .sl = 0, .l = 12},
        {.n = "Bo \"the\" Best", .p = 2, .s = 800, .sl = 0, .l = 9},
        {.n = "...", .p = 0, .s = 0, .sl = 0, .l = 0},
        {.n = "Ёжик", .p = 41, .s = 120, .sl = 1, .l = 3},
    };
    EXPECT_EQ(*rows, expected);
    EXPECT_TRUE((*rows)[2].IsGap());
    EXPECT_FALSE((*rows)[0].IsGap());
    EXPECT_TRUE((*rows)[3].IsHighlighted());
    EXPECT_FALSE((*rows)[1].IsHighlighted());
}

TEST(RecordItemTest, AnEmptyListHasNoRowsAndMissingMembersKeepDefaults)
{
    const std::optional<std::vector<RecordItem>> none = RecordItem::ParseList("[]");
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->empty());

    // Only n and s are given; p, sl and l must come out as 0.
    const std::optional<std::vector<RecordItem>> partial =
        RecordItem::ParseList(R"([{"n":"Cy","s":5}])");
    ASSERT_TRUE(partial.has_value());
    ASSERT_EQ(partial->size(), 1u);
    EXPECT_EQ(partial->front(), (RecordItem{.n = "Cy", .p = 0, .s = 5, .sl = 0, .l = 0}));
}

TEST(RecordItemTest, RefusesAnswersThatAreNoLeaderList)
{
    // A missing member is tolerated, but one of the wrong type refuses the answer. That includes a
    // fraction and 99999999999, which does not fit a 32-bit int. A single row outside an array is
    // refused too.
    for (const char* answer :
         {"", "not json", "{}", R"({"n":"Ann"})", "[1,2]", R"([{"n":"Ann","p":1,"s":900)",
          R"([{"n":5}])", R"([{"n":"Ann","p":"first"}])", R"([{"s":1.5}])",
          R"([{"s":99999999999}])", "<html>Server error</html>"})
    {
        SCOPED_TRACE(answer);
        EXPECT_FALSE(RecordItem::ParseList(answer).has_value());
    }
}

} // namespace
} // namespace bv::test
