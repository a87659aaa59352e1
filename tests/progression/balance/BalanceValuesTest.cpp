// Values of a configuration against their bounds: a download that passes the shape check but
// holds a value the game cannot live with is refused with one log line naming the field, and
// the stored copy stays as it was. Numbers that do not fit their field are refused on read.
#include "BalanceDocument.h"

#include "progression/BalanceCheck.h"
#include "progression/Game.h"
#include "progression/RecordJson.h"
#include "progression/TaskPack.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace bv::test
{
namespace
{

// Reads the real configuration from the source tree, so these tests also cover the content file.
// If the file is missing, ReadText gives an empty string and parse throws.
Json ShippedDocument()
{
    return Json::parse(ReadText(std::filesystem::path(BV_SOURCE_DIR) / "content/balance.json"));
}

// Takes the pointer as a string, which must begin with a slash. A number in it selects an array
// element, so /Tasks/Korvid/0/xMin reaches the first task of Korvid.
Json With(Json doc, const std::string& pointer, Json value)
{
    doc[Json::json_pointer(pointer)] = std::move(value);
    return doc;
}

struct Refused
{
    const char* what;
    Json document;
    const char* field; // named in the log line
};

// An empty result means that no bound is broken. The refusal cases below build on this document,
// so they prove something only while this holds.
TEST(BalanceCheckTest, TheShippedConfigurationKeepsEveryBound)
{
    EXPECT_EQ(CheckBalanceValues(ShippedDocument()), std::nullopt);
}

TEST_F(BalanceTest, ValuesPastTheirBoundsAreRefusedAndTheStoredCopyStays)
{
    const Json good = With(ShippedDocument(), "/Version", "9.0");
    // Sets the chance to 0 for every task level, which leaves the pack nothing to draw. The log is
    // expected to name the first of these fields.
    Json noChances = good;
    for (int level = 1; level <= TaskPack::kTaskLevels; ++level)
        noChances["TasksPacks"]["WoodenPack"]["dropChanceTaskLvl_" + std::to_string(level)] = 0;
    // The cases have the right shape and a single bad value or group of values. For the interval,
    // 1 then 50 reverses the falling order of the first two numbers, 20 and 2 in MinimalDocument.
    // The gold value is widened to int64_t before the shift, because 1 << 40 does not fit an int;
    // the result, 1099511627776, is past the field's range.
    const Refused cases[] = {
        {"a pack of 10^9 tasks", With(good, "/TasksPacks/Gold/tasksCount", 1'000'000'000),
         "TasksPacks / Gold / tasksCount"},
        {"negative start gold", With(good, "/UserStartStats/startGold", -50),
         "UserStartStats / startGold"},
        {"xMin above xMax", With(good, "/Tasks/Korvid/0/xMin", 999'999),
         "Tasks / Korvid / 0 / xMin"},
        {"an empty task list", With(good, "/Tasks/Zibba", Json::array()), "Tasks / Zibba"},
        {"every drop chance 0", noChances, "TasksPacks / WoodenPack / dropChanceTaskLvl_1"},
        {"a parent cycle", With(good, "/Features/Korvid/SkipFigure/parentID", 7),
         "Features / Korvid / SkipFigure / parentID"},
        {"a missing parent", With(good, "/Features/Korvid/RollBack/parentID", 99),
         "Features / Korvid / RollBack / parentID"},
        {"negative expRequired", With(good, "/Levels/Level_3/expRequired", -1),
         "Levels / Level_3 / expRequired"},
        {"tier 9", With(good, "/Features/Korvid/Combo/tier", 9),
         "Features / Korvid / Combo / tier"},
        {"a negative price", With(good, "/Prices/Game_3/price", -100), "Prices / Game_3 / price"},
        {"a negative tier price", With(good, "/Prices/Game_2/Tier_3/multiplePrices/1", -1),
         "Prices / Game_2 / Tier_3 / multiplePrices"},
        {"a chance over 100", With(good, "/Tasks/Ostrel/2/timerChance", 101), "timerChance"},
        {"stages that fall", With(good, "/Achievements/Korvid/0/achValues/2", 10), "achValues"},
        {"a missing stage award", With(good, "/Achievements/Korvid/0/awardGems", {1, 2}),
         "awardGems"},
        {"a speed-up curve upside down",
         With(good, "/TimerVariables/Interval_1", {1, 50, 3600, 60}),
         "TimerVariables / Interval_1"},
        {"version inf", With(good, "/Version", "inf"), "Version"},
        {"version nan", With(good, "/Version", "nan"), "Version"},
        {"gold past int", With(good, "/GoldPacks/Gold1/addGold", int64_t{1} << 40), "addGold"},
    };
    const std::string stored = Text(MinimalDocument("2.0"));
    for (const Refused& c : cases)
    {
        SCOPED_TRACE(c.what);
        Balance::Shutdown();
        WriteText(Balance::PathToBalance(), stored);
        Log::Clear();
        EXPECT_FALSE(Balance::TryUpdateBalance(Text(c.document)));
        const std::vector<std::string> lines = Log::Recent();
        // A refusal logs exactly one line. The assertion also guards lines[0] below, which would
        // be out of range on an empty log.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("Balance download: refused"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.field), std::string::npos) << lines[0];
        EXPECT_EQ(ReadText(Balance::PathToBalance()), stored);
    }
    // The same document with its values in bounds is kept.
    EXPECT_TRUE(Balance::TryUpdateBalance(Text(good)));
}

TEST_F(BalanceTest, AStoredCopyPastItsBoundsIsNotUsed)
{
    UseShipped(MinimalDocument("1.0"));
    // A stored copy passes the same value checks as a download, so a file that got there by
    // another way cannot bring in a billion tasks.
    WriteText(Balance::PathToBalance(),
              Text(With(ShippedDocument(), "/TasksPacks/Gold/tasksCount", 1'000'000'000)));
    EXPECT_DOUBLE_EQ(Balance::GetCurrVersion(), 1.0);
    EXPECT_FALSE(Balance::Instance().IsFromStoredCopy());
    EXPECT_TRUE(LogHas("tasksCount"));
}

TEST_F(BalanceTest, AStoredCopyLargerThanADownloadMayBeIsNotRead)
{
    UseShipped(MinimalDocument("1.0"));
    std::string huge = Text(ShippedDocument());
    // Inserts a key just before the closing brace, which must be the last character of the text.
    // The result is still valid JSON, and the padding alone is kMaxBalanceBytes long, so the size
    // is what rules the file out.
    huge.insert(huge.size() - 1, ",\"Padding\":\"" + std::string(kMaxBalanceBytes, ' ') + "\"");
    WriteText(Balance::PathToBalance(), huge);
    EXPECT_FALSE(Balance::Instance().IsFromStoredCopy());
    EXPECT_TRUE(LogHas("larger than"));
}

TEST(RecordNumbersTest, NumbersThatDoNotFitTheirFieldAreRefused)
{
    struct Case
    {
        Json value;
        bool fitsInt;
        bool fitsInt64;
        bool fitsDouble;
    };
    // The pairs sit on either side of a limit: 2147483647 is the largest 32-bit int and 2147483648
    // needs 64 bits. A floating value fits an integer field if it is whole and in range, so 12.0
    // passes, 12.5 does not, and 9.3e18 is past the int64_t maximum of about 9.22e18. Fitting a
    // double means range and not exactness, as the int64_t maximum has no exact double. A string
    // fits none of them.
    const Case cases[] = {
        {0, true, true, true},
        {2147483647, true, true, true},
        {2147483648LL, false, true, true},
        {-2147483648LL, true, true, true},
        {-2147483649LL, false, true, true},
        {std::numeric_limits<int64_t>::max(), false, true, true},
        {std::numeric_limits<uint64_t>::max(), false, false, true},
        {12.0, true, true, true},
        {12.5, false, false, true},
        {9.3e18, false, false, true},
        {1e300, false, false, true},
        {"12", false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value.dump());
        EXPECT_EQ(record::FitsIn<int>(c.value), c.fitsInt);
        EXPECT_EQ(record::FitsIn<int64_t>(c.value), c.fitsInt64);
        EXPECT_EQ(record::FitsIn<double>(c.value), c.fitsDouble);
    }

    Json game = Json::parse(R"({"id": 1, "name": "Korvid", "drawingScore": 4})");
    EXPECT_EQ(Game::FromJson(game).drawingScore, 4);
    // 2 to the power of 40 must raise an error and not be cut down to an int, which would leave a
    // plausible wrong score.
    game["drawingScore"] = int64_t{1} << 40;
    EXPECT_THROW((void)Game::FromJson(game), RecordError);
    // Restores the valid score so that the next throw can come from rowsScores alone, where the
    // second element is too large and the first is fine.
    game["drawingScore"] = 4;
    game["rowsScores"] = {10, int64_t{1} << 33};
    EXPECT_THROW((void)Game::FromJson(game), RecordError);
}

} // namespace
} // namespace bv::test
