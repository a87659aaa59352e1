/*
 * Checks the JSON helpers by parsing text, reading typed members and dumping values back, with bad
 * input answered by an empty optional.
 */
#include "engine/Json.h"

#include <gtest/gtest.h>

namespace bv
{
namespace
{

TEST(JsonTest, ParseGivesNoneOnBadText)
{
    // Besides cut-off text, the list holds a valid object with something after it and a string
    // with a byte that is not UTF-8; both must be refused.
    for (std::string_view bad : {"", "{", "{\"a\":}", "[1,2", "nul", "{} extra", "\"\xff\""})
    {
        EXPECT_FALSE(ParseJson(bad).has_value()) << bad;
    }
}

TEST(JsonTest, ParseKeepsMemberOrder)
{
    const auto value = ParseJson(R"({"zeta": 1, "alpha": [true, "x"], "mid": {"b": 2, "a": 3}})");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(DumpJson(*value), R"({"zeta":1,"alpha":[true,"x"],"mid":{"b":2,"a":3}})");
}

TEST(JsonTest, DumpReplacesBrokenUtf8InsteadOfThrowing)
{
    // 0xC3 opens a two-byte UTF-8 sequence, but a space follows, so the string is invalid; the
    // dumped text must still parse.
    Json value = {{"name", std::string("bad \xc3 byte")}};
    const std::string text = DumpJson(value);
    EXPECT_NE(text.find("bad "), std::string::npos);
    EXPECT_TRUE(ParseJson(text).has_value());
}

TEST(JsonTest, GetReadsMembersOfTheRightType)
{
    const Json object = *ParseJson(R"({"gold": 15, "name": "Ostrel", "list": [1, 2]})");
    EXPECT_EQ(JsonGet<int>(object, "gold"), 15);
    EXPECT_EQ(JsonGet<std::string>(object, "name"), "Ostrel");
    EXPECT_EQ(JsonGet<std::vector<int>>(object, "list"), (std::vector<int>{1, 2}));
    EXPECT_FALSE(JsonGet<int>(object, "name").has_value());
    EXPECT_FALSE(JsonGet<int>(object, "missing").has_value());
    // Asking an array for a named member gives none as well.
    EXPECT_FALSE(JsonGet<int>(Json::array({1}), "gold").has_value());
}

} // namespace
} // namespace bv
