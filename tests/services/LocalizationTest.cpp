// Localization: the plural rules, the fallbacks of a missing form, language, file or key,
// the chosen language in the store (with the older number converted) and the device's
// language.
#include "services/Localization.h"

#include "engine/Device.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "foundation/RunState.h"
#include "games/common/GameFixture.h"
#include "services/LocalizationPackage.h"
#include "store/Data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace bv
{
namespace
{

namespace fs = std::filesystem;

// Tests run on the shipped tables unless they call UseContent, which points the resources at a
// temporary folder until TearDown.
class LocalizationTest : public test::GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // Drops the tables an earlier test loaded, and the log call after it drops the lines
        // written so far, so that counted lines belong to the test.
        LocalizationPackage::Reset();
        (void)Log::TakeRecent();
    }
    void TearDown() override
    {
        // m_content is set only by UseContent. The root is put back before the folder is deleted,
        // so the resources never point at a folder that is gone.
        if (!m_content.empty())
        {
            Resources::SetRoot({});
            fs::remove_all(m_content);
        }
        Device::SetPreferredLocales(std::nullopt);
        // Comes after the root is restored: tables read from the temporary folder must not serve
        // the next test.
        LocalizationPackage::Reset();
        GameTest::TearDown();
    }

    // A content folder of its own with these files under "localization/".
    void UseContent(const std::vector<std::pair<std::string, std::string>>& files)
    {
        // The fixture's address keeps the folder apart from that of another live fixture in the
        // process. An address can come up again in a later run, or the same test can call this
        // twice, so old content is removed first.
        m_content = fs::temp_directory_path() /
                    ("bv_localization_" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        fs::remove_all(m_content);
        fs::create_directories(m_content / "localization");
        // The stream is a temporary and closes at the end of the statement, so each file is
        // complete on disk before anything reads it.
        for (const auto& [name, text] : files)
            std::ofstream(m_content / "localization" / name, std::ios::binary) << text;
        Resources::SetRoot(m_content);
        // Without this the tables already loaded from the former root would go on being used.
        LocalizationPackage::Reset();
    }

    // Log lines of the localization since the last call that name `what`.
    static int LinesNaming(const std::string& what)
    {
        // Taking the lines empties the log, including the lines that do not match. A second call
        // therefore sees only what was logged after the first.
        const std::vector<std::string> lines = Log::TakeRecent();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& line)
                                              { return line.find(what) != std::string::npos; }));
    }

    fs::path m_content;
};

// Elvish is listed but disabled, so it can have a table and still not be selectable.
constexpr const char* kTwoLanguages = R"([{"name": "English", "code": "en"},
                                          {"name": "German", "code": "de"},
                                          {"name": "Russian", "code": "ru"},
                                          {"name": "Elvish", "code": "el", "enabled": false}])";

// PluralKey only builds the key. English takes the base key for 0 and 1 and "_opt" for the rest,
// 21 included. Russian goes by the last digits: 1 takes the base key, 2 to 4 take "_opt", and
// everything else "_opt2", with 11 to 14 always in the last group. So 134 ends in 34 and takes
// "_opt", while 1012 ends in 12 and takes "_opt2".
TEST_F(LocalizationTest, PluralKeysFollowEachLanguagesRule)
{
    struct Case
    {
        const char* language;
        std::vector<int> values;
        const char* suffix;
    };
    const Case cases[] = {
        {"English", {0, 1}, ""},
        {"English", {2, 5, 21, 111}, "_opt"},
        {"Russian", {1, 21, 101, 121, 1001}, ""},
        {"Russian", {2, 3, 4, 22, 23, 24, 102, 134}, "_opt"},
        {"Russian", {0, 5, 9, 10, 11, 12, 14, 15, 19, 20, 25, 30, 100}, "_opt2"},
        // The teens take the many-form in every hundred: 111 points, not 111 point.
        {"Russian", {111, 112, 113, 114, 211, 1012}, "_opt2"},
        {"German", {0, 1, 2, 5, 111}, ""},
        {"French", {1, 3}, ""},
    };
    for (const Case& c : cases)
        for (const int value : c.values)
            EXPECT_EQ(Localization::PluralKey(c.language, "task_type_1", value),
                      std::string("task_type_1") + c.suffix)
                << c.language << " " << value;
}

// Runs the whole path on the shipped tables: plural key, lookup, then the number put in. 122 ends
// in 22 and takes the "_opt" text, while 111 falls under the teens and takes "_opt2". German and
// Spanish word the text so that one form fits every number.
TEST_F(LocalizationTest, TheShippedTablesSpellEachNumberRight)
{
    struct Case
    {
        const char* language;
        int value;
        const char* text;
    };
    const Case cases[] = {
        {"English", 1, "Remove 1 row"},       {"English", 30, "Remove 30 rows"},
        {"Russian", 21, "Убрать 21 линию"},   {"Russian", 3, "Убрать 3 линии"},
        {"Russian", 12, "Убрать 12 линий"},   {"Russian", 111, "Убрать 111 линий"},
        {"Russian", 122, "Убрать 122 линии"}, {"German", 1, "Reihen entfernen: 1"},
        {"Spanish", 30, "Elimina filas: 30"},
    };
    for (const Case& c : cases)
    {
        Localization::SetLanguage(c.language);
        EXPECT_EQ(Localization::GetRightTranslateWithFormat("task_type_1", c.value), c.text);
    }
}

TEST_F(LocalizationTest, AMissingOrEmptyPluralFormReadsAsTheBaseKey)
{
    // Each gap has its purpose. English "apples" has no plural form at all; Russian "apples" lacks
    // only "_opt2"; Russian "pears" has an empty "_opt" and no "_opt2". English does have both
    // forms of "pears", so a lookup that tried English before the Russian base key would show "3
    // pears" or "5 PEARS".
    UseContent({{"Languages.json", kTwoLanguages},
                {"English.json", R"({"apples": "{0} apple", "pears": "{0} pear",
                                     "pears_opt": "{0} pears", "pears_opt2": "{0} PEARS"})"},
                {"Russian.json", R"({"apples": "{0} яблоко", "apples_opt": "{0} яблока",
                                     "pears": "{0} груша", "pears_opt": ""})"}});
    Localization::SetLanguage("English");
    EXPECT_EQ(Localization::GetRightTranslateWithFormat("apples", 3), "3 apple");
    EXPECT_EQ(Localization::GetRightTranslateWithFormat("pears", 3), "3 pears");
    Localization::SetLanguage("Russian");
    EXPECT_EQ(Localization::GetRightTranslateWithFormat("apples", 3), "3 яблока");
    // 5 asks for "apples_opt2", which the table lacks, so the base text is used although
    // "apples_opt" exists.
    EXPECT_EQ(Localization::GetRightTranslateWithFormat("apples", 5), "5 яблоко");
    // Neither an empty form nor English's form of the same key stands in.
    EXPECT_EQ(Localization::GetRightTranslateWithFormat("pears", 3), "3 груша");
    EXPECT_EQ(Localization::GetRightTranslateWithFormat("pears", 5), "5 груша");
}

TEST_F(LocalizationTest, ALanguageNotShippedOrDisabledLeavesEnglish)
{
    for (const char* language : {"Klingon", "", "9", "Elvish"})
    {
        UseContent({{"Languages.json", kTwoLanguages},
                    {"English.json", R"({"btn_play": "PLAY"})"},
                    {"German.json", R"({"btn_play": "SPIELEN"})"},
                    {"Elvish.json", R"({"btn_play": "TÁLË"})"}});
        // German is chosen first, so that ending up with English shows a real fallback and not
        // just the earlier language left in place.
        Localization::SetLanguage("German");
        Localization::SetLanguage(language);
        EXPECT_EQ(Localization::CurrentLanguage(), "English") << language;
        EXPECT_EQ(Localization::Get("btn_play"), "PLAY") << language;
    }
    // A refused name must not block a later valid choice.
    Localization::SetLanguage("German");
    EXPECT_EQ(Localization::Get("btn_play"), "SPIELEN");
}

// The language stays German even though its table cannot be used; it is the single texts that fall
// back to English.
TEST_F(LocalizationTest, AnUnusableTableShowsEnglishWithOneLogLineNamingTheFile)
{
    struct Case
    {
        const char* what;
        // Held as an optional so that a case can leave the file out altogether, which is different
        // from writing a bad one.
        std::optional<std::string> german; // none: no file
        const char* logged;
    };
    const Case cases[] = {
        {"missing file", std::nullopt, "localization/German"},
        {"damaged file", R"({"btn_play": "SPIEL)", "localization/German.json is damaged"},
        {"a list, not a table", R"(["SPIELEN"])", "localization/German.json is damaged"},
    };
    for (const Case& c : cases)
    {
        std::vector<std::pair<std::string, std::string>> files = {
            {"Languages.json", kTwoLanguages},
            {"English.json", R"({"btn_play": "PLAY", "btn_menu": "MENU"})"}};
        if (c.german)
            files.emplace_back("German.json", *c.german);
        UseContent(files);
        (void)Log::TakeRecent();
        Localization::SetLanguage("German");
        EXPECT_EQ(Localization::CurrentLanguage(), "German") << c.what;
        EXPECT_EQ(Localization::Get("btn_play"), "PLAY") << c.what;
        EXPECT_EQ(Localization::Get("btn_menu"), "MENU") << c.what;
        EXPECT_EQ(Localization::Get("btn_play"), "PLAY") << c.what;
        // Three lookups have gone through the unusable table by now, yet the file is named once:
        // the failure is reported per file, not per lookup.
        EXPECT_EQ(LinesNaming(c.logged), 1) << c.what;
    }
}

TEST_F(LocalizationTest, AKeyTheTableLacksShowsEnglishWithOneLogLineNamingTheKey)
{
    // German lacks "btn_menu" and holds a number for "lbl_best", so both must come from the
    // English table.
    UseContent({{"Languages.json", kTwoLanguages},
                {"English.json", R"({"btn_play": "PLAY", "btn_menu": "MENU", "lbl_best": "BEST"})"},
                {"German.json", R"({"btn_play": "SPIELEN", "lbl_best": 7})"}});
    Localization::SetLanguage("German");
    (void)Log::TakeRecent();
    EXPECT_EQ(Localization::Get("btn_play"), "SPIELEN");
    EXPECT_EQ(Localization::Get("btn_menu"), "MENU");
    EXPECT_EQ(Localization::Get("btn_menu"), "MENU");
    // "btn_menu" was looked up twice and logged once. This call also empties the log, so the count
    // at the end covers only the lookups that follow.
    EXPECT_EQ(LinesNaming("\"btn_menu\""), 1);
    // A member that is not a text is no translation.
    EXPECT_EQ(Localization::Get("lbl_best"), "BEST");
    // A key no table has reads as itself.
    EXPECT_EQ(Localization::Get("lbl_nowhere"), "lbl_nowhere");
    EXPECT_EQ(LinesNaming("lbl_nowhere"), 1);
}

TEST_F(LocalizationTest, AMissingOrDamagedLanguageListLeavesEnglishAlone)
{
    // Among these are an object where a list is expected and an entry that has a code but no name.
    for (const char* list : {"", "{\"name\": \"German\"}", "[{\"code\": \"de\"}]"})
    {
        UseContent({{"Languages.json", list},
                    {"English.json", R"({"btn_play": "PLAY"})"},
                    {"German.json", R"({"btn_play": "SPIELEN"})"}});
        // English is available even though no usable entry names it. German has a table on disk,
        // but a table without a list entry does not make a language selectable.
        EXPECT_EQ(LocalizationPackage::EnabledLanguages(), std::vector<std::string>{"English"});
        Localization::SetLanguage("German");
        EXPECT_EQ(Localization::Get("btn_play"), "PLAY") << list;
    }
}

TEST_F(LocalizationTest, TheOlderStoredNumberIsConvertedOnceAndLaterChoicesStick)
{
    // The position in this array is the older stored number, so the order is part of the stored
    // format and must not change.
    const char* const names[] = {"English", "Russian", "German", "Spanish", "Portuguese", "French"};
    for (int number = 0; number < 6; ++number)
    {
        // Removes the name stored by the previous round, which would otherwise win over the
        // number.
        Data::DeleteAllData();
        Data::SetInt(number, Localization::kOlderStoreKey);
        // Reading is what converts: the call returns the name and also stores it under the new
        // key, while the older key is left in place.
        EXPECT_EQ(Localization::GameLocalization(), names[number]);
        EXPECT_EQ(Data::GetString(Localization::kStoreKey), names[number]);
        EXPECT_TRUE(Data::ContainsKey(Localization::kOlderStoreKey));
    }
    // The player then picks German: the older number, still stored, does not undo it.
    Data::DeleteAllData();
    Data::SetInt(1, Localization::kOlderStoreKey);
    EXPECT_EQ(Localization::GameLocalization(), "Russian");
    Localization::SetGameLocalization("German");
    EXPECT_EQ(Localization::GameLocalization(), "German");
    EXPECT_EQ(Data::GetInt(Localization::kOlderStoreKey), 1);

    // A number without a language reads as its digits, which is no language: English.
    Data::DeleteAllData();
    Data::SetInt(9, Localization::kOlderStoreKey);
    EXPECT_EQ(Localization::GameLocalization(), "9");
    Localization::SetLanguage(Localization::GameLocalization());
    EXPECT_EQ(Localization::CurrentLanguage(), "English");
}

// The first preferred locale whose language is shipped wins, and English is used when none is. For
// fi_FI, fr_CA there is no Finnish, so the second entry gives French. The region plays no part, as
// fr_CA and pt_BR show, and both "_" and "-" may separate it.
TEST_F(LocalizationTest, WithNothingStoredTheDevicesLanguageIsChosen)
{
    struct Case
    {
        std::vector<std::string> locales;
        const char* chosen;
    };
    const Case cases[] = {
        {{"ru_RU"}, "Russian"},         {{"pt_BR"}, "Portuguese"}, {{"de"}, "German"},
        {{"fi_FI", "fr_CA"}, "French"}, {{"fi_FI"}, "English"},    {{}, "English"},
        {{"es-MX"}, "Spanish"},
    };
    for (const Case& c : cases)
    {
        Data::DeleteAllData();
        Device::SetPreferredLocales(c.locales);
        EXPECT_EQ(Localization::GameLocalization(), c.chosen)
            << ::testing::PrintToString(c.locales);
    }
}

TEST_F(LocalizationTest, TheLangVariableNamesTheDevicesLanguage)
{
    const char* const saved = std::getenv("LANG");
    // Copied, because the pointer from getenv may no longer be valid after setenv or unsetenv.
    // Later the pointer is only compared with null, to tell an unset variable from an empty one.
    const std::string savedLang = saved ? saved : "";
    const char* const savedLanguage = std::getenv("LANGUAGE");
    const std::string savedLanguageText = savedLanguage ? savedLanguage : "";
    // A LANGUAGE value from the machine running the test could name another language than LANG
    // does.
    unsetenv("LANGUAGE");
    setenv("LANG", "ru_RU.UTF-8", 1);
    Device::SetPreferredLocales(std::nullopt); // the fixture's English stand-in off
    const std::vector<std::string> locales = Device::PreferredLocales();
    ASSERT_FALSE(locales.empty());
    // Only the language part is compared, which leaves the form of the region and encoding open.
    EXPECT_EQ(locales.front().substr(0, 2), "ru");
    EXPECT_EQ(LocalizationPackage::DeviceLanguage().substr(0, 2), "ru");
    EXPECT_EQ(Localization::GameLocalization(), "Russian");
    // The environment belongs to the whole process, so a variable that was unset is unset again
    // and not left as an empty text.
    if (saved)
        setenv("LANG", savedLang.c_str(), 1);
    else
        unsetenv("LANG");
    // Needs no other branch: the variable was unset above, which is already right if it had no
    // value before.
    if (savedLanguage)
        setenv("LANGUAGE", savedLanguageText.c_str(), 1);
}

TEST_F(LocalizationTest, StartUpAppliesTheStoredChoice)
{
    // The step that start-up runs, called directly here to apply the stored name as a launch
    // would.
    const auto& setLanguage = RunState::Current().startUp.setLanguage;
    ASSERT_TRUE(setLanguage);
    Localization::SetGameLocalization("Russian");
    setLanguage();
    EXPECT_EQ(Localization::CurrentLanguage(), "Russian");
    EXPECT_EQ(Localization::Get("btn_play"), "ИГРАТЬ");
    // Storing a name that is no language is possible; applying it then gives English.
    Localization::SetGameLocalization("Klingon");
    setLanguage();
    EXPECT_EQ(Localization::CurrentLanguage(), "English");
}

TEST_F(LocalizationTest, EveryPlaceholderIsFilled)
{
    // Each occurrence is filled, not just the first. The value put in is not searched again; a
    // loop starting over from the beginning would keep finding the inserted placeholder in the
    // last Format case.
    EXPECT_EQ(Localization::Format("{0} of {0}", "3"), "3 of 3");
    EXPECT_EQ(Localization::Format("no placeholder", "3"), "no placeholder");
    // A value holding the placeholder is not filled again.
    EXPECT_EQ(Localization::Format("[{0}]", "{0}"), "[{0}]");
    EXPECT_EQ(Localization::GetWithFormat("lbl_level", 7), "Level 7");
}

} // namespace
} // namespace bv
