/*
 * Checks how version texts turn into floats and back, and how the version recorded under
 * ApplicationInfo::s_key is compared with a given or the running one. The parsing and formatting
 * tests need no state. The fixture tests share the value stored in Data, so saving or overwriting
 * it there decides what IsNewVersion answers next.
 */
#include "online/ApplicationInfo.h"

#include "engine/Device.h"
#include "games/common/GameFixture.h"
#include "store/Data.h"

#include <gtest/gtest.h>

#include <string>

namespace bv::test
{
namespace
{

TEST(ApplicationInfoParseTest, ReadsVersionTextsAsNumbers)
{
    // A minus after the number or a pair of parentheses also negates, so "1.5-" and "(1.5)" both
    // give -1.5. Text that is only partly readable counts as unreadable: "1.4.2" and "1.4beta"
    // give 0, not 1.4.
    const struct
    {
        const char* text;
        float value;
    } cases[] = {
        {"1.4", 1.4f},   {" 2 ", 2.0f},    {"0.9", 0.9f},     {"+1.5", 1.5f},       {"-1.5", -1.5f},
        {"1.5-", -1.5f}, {"(1.5)", -1.5f}, {"$1.5", 1.5f},    {"1,234.5", 1234.5f}, {"1e1", 10.0f},
        {"2.", 2.0f},    {".5", 0.5f},     {"", 0.0f},        {"abc", 0.0f},        {"1.4.2", 0.0f},
        {"1..2", 0.0f},  {".", 0.0f},      {"1.4beta", 0.0f}, {"--1", 0.0f},        {"1e", 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_FLOAT_EQ(ApplicationInfo::ParseVersion(c.text), c.value);
    }
}

TEST(ApplicationInfoParseTest, FormatsWithOneDecimal)
{
    EXPECT_EQ(ApplicationInfo::FormatVersion(2.0f), "2.0");
    EXPECT_EQ(ApplicationInfo::FormatVersion(1.4f), "1.4");
    // 1.25 is exact in binary and so a true tie, which has to round away from zero. Rounding half
    // to even would give "1.2".
    EXPECT_EQ(ApplicationInfo::FormatVersion(1.25f), "1.3");
    EXPECT_EQ(ApplicationInfo::FormatVersion(10.96f), "11.0");
    EXPECT_EQ(ApplicationInfo::FormatVersion(0.0f), "0.0");
}

class ApplicationInfoTest : public GameTest
{
};

TEST_F(ApplicationInfoTest, AFirstStartIsANewVersion)
{
    EXPECT_TRUE(ApplicationInfo::IsNewVersion("1.0"));
    EXPECT_TRUE(ApplicationInfo::IsNewVersion());
    // Also shows that asking IsNewVersion records nothing.
    EXPECT_FLOAT_EQ(ApplicationInfo::SavedAppVersion(), 0.0f);
}

TEST_F(ApplicationInfoTest, SavedVersionComparesWithTheCurrentOne)
{
    ApplicationInfo::SaveVersion("2");
    EXPECT_EQ(Data::GetString(ApplicationInfo::s_key), "2.0");
    EXPECT_FALSE(ApplicationInfo::IsNewVersion("2"));
    EXPECT_TRUE(ApplicationInfo::IsNewVersion("2.1"));
    EXPECT_FALSE(ApplicationInfo::IsNewVersion("1.9"));
}

TEST_F(ApplicationInfoTest, UnreadableVersionsReadAsZero)
{
    Data::SetString("not a number", ApplicationInfo::s_key);
    EXPECT_TRUE(ApplicationInfo::IsNewVersion("1.0"));
    Data::SetString("1.0", ApplicationInfo::s_key);
    // The unreadable text counts as 0, which is not above the stored 1.0.
    EXPECT_FALSE(ApplicationInfo::IsNewVersion("unreadable"));
}

TEST_F(ApplicationInfoTest, TheApplicationsOwnVersionIsWhatIsRecorded)
{
    ApplicationInfo::SaveVersion();
    // Saving keeps one decimal, so the expected text takes the same round trip instead of being
    // the raw device version.
    EXPECT_EQ(Data::GetString(ApplicationInfo::s_key),
              ApplicationInfo::FormatVersion(ApplicationInfo::ParseVersion(Device::AppVersion())));
    EXPECT_FLOAT_EQ(ApplicationInfo::CurrAppVersion(),
                    ApplicationInfo::ParseVersion(Device::AppVersion()));
    EXPECT_FALSE(ApplicationInfo::IsNewVersion());
}

} // namespace
} // namespace bv::test
