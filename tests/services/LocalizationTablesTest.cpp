// The shipped translation tables against what reads them: every key the code looks up with a
// literal, every key the shipped configuration names, and every language's own name must have
// a text in every shipped language; each table holds every English key with the same
// placeholders, and the Russian table has both plural forms wherever English has one.
#include "engine/Json.h"
#include "engine/Resources.h"
#include "foundation/TextExtensions.h"
#include "games/common/GameFixture.h"
#include "services/LocalizationPackage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace bv
{
namespace
{

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

/// Key → the first file that names it.
using KeyUses = std::map<std::string, std::string>;

// Literal keys of the lookups (Localization, the model's text::Of), and the key
// literals that open a brace list (the aids' messages, the failure dialog's title and message
// pairs). A literal followed by "+" is a prefix that the configuration completes. In a brace
// list only the text keys' own prefixes count: "btn_" there names a widget as often as a text.
KeyUses KeysOfTheCode()
{
    static const std::regex kLookup(
        R"re((?:Localization::Get|Localization::GetWithFormat|)re"
        R"re(Localization::GetRightTranslate|Localization::GetRightTranslateWithFormat|)re"
        R"re(text::Of|text::PluralOf)\(\s*"([^"]+)"(\s*\+)?)re");
    static const std::string kTextKey =
        "(?:dlg|feature|lbl|lvl|phrase|message|task|tip|ach|language|tab)_[A-Za-z0-9_]+";
    static const std::regex kBraced(R"re(\{\s*"()re" + kTextKey + R"re()"(?:\s*,\s*"()re" +
                                    kTextKey + R"re()")?)re");
    KeyUses keys;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(BV_SOURCE_DIR) / "src"))
    {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h"))
            continue;
        const std::string text = ReadFile(entry.path());
        const std::string file = entry.path().lexically_relative(BV_SOURCE_DIR).string();
        for (std::sregex_iterator it(text.begin(), text.end(), kLookup), end; it != end; ++it)
            if (!(*it)[2].matched)
                keys.emplace((*it)[1].str(), file);
        for (std::sregex_iterator it(text.begin(), text.end(), kBraced), end; it != end; ++it)
            for (int group = 1; group <= 2; ++group)
                if ((*it)[group].matched)
                    keys.emplace((*it)[group].str(), file);
    }
    keys.emplace(TextExtensions::kFontKey, "foundation/TextExtensions.h");
    return keys;
}

// The text keys of the shipped configuration: the records' name, description and help keys,
// the games' short descriptions and the help of every task type.
KeyUses KeysOfTheConfiguration()
{
    const std::optional<Json> balance =
        ParseJson(ReadFile(fs::path(BV_SOURCE_DIR) / "content" / "balance.json"));
    EXPECT_TRUE(balance.has_value());
    KeyUses keys;
    if (!balance)
        return keys;
    const auto walk = [&](const auto& self, const Json& value) -> void
    {
        if (value.is_array())
            for (const Json& element : value)
                self(self, element);
        if (!value.is_object())
            return;
        for (const char* member : {"nameKey", "descriptionKey", "shopDescriptionKey", "helpKey"})
            if (const auto key = JsonGet<std::string>(value, member))
                keys.emplace(*key, std::string("balance.json ") + member);
        if (const auto type = JsonGet<int>(value, "taskType"))
            keys.emplace("task_help_type_" + std::to_string(*type), "balance.json taskType");
        for (const auto& [name, member] : value.items())
            self(self, member);
    };
    walk(walk, *balance);
    for (const auto& [name, game] : (*balance)["Games"].items())
        keys.emplace(Lower(name) + "_short_desc", "balance.json Games");
    return keys;
}

std::vector<LocalizationPackage::Language> ShippedLanguages()
{
    std::vector<LocalizationPackage::Language> languages;
    const std::optional<Json> list = ParseJson(
        ReadFile(fs::path(BV_SOURCE_DIR) / "content" / "localization" / "Languages.json"));
    if (list && list->is_array())
        for (const Json& entry : *list)
            languages.push_back({JsonGet<std::string>(entry, "name").value_or(""),
                                 JsonGet<std::string>(entry, "code").value_or(""), true});
    return languages;
}

bool HasPlaceholder(const std::string& text)
{
    return text.find("{0}") != std::string::npos;
}

class LocalizationTablesTest : public test::GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        LocalizationPackage::Reset();
    }
    void TearDown() override
    {
        LocalizationPackage::Reset();
        GameTest::TearDown();
    }
};

TEST_F(LocalizationTablesTest, EveryKeyOfTheCodeAndTheConfigurationHasATextInEveryLanguage)
{
    KeyUses used = KeysOfTheCode();
    // The scan finds what it must, or it would pass on finding nothing.
    ASSERT_TRUE(used.count("lbl_hold") && used.count("feature_notAvailable_text") &&
                used.count("dlg_taskFailure_title_timeOver"));
    const KeyUses configured = KeysOfTheConfiguration();
    ASSERT_TRUE(configured.count("korvid_help") && configured.count("task_help_type_15"));
    used.insert(configured.begin(), configured.end());
    const auto languages = ShippedLanguages();
    ASSERT_EQ(languages.size(), 6u);
    for (const auto& language : languages)
        used.emplace("language_" + Lower(language.name), "the language dialog");

    for (const auto& language : languages)
    {
        std::vector<std::string> missing;
        for (const auto& [key, where] : used)
        {
            const auto text = LocalizationPackage::GetTranslationIn(language.name, key);
            if (!text || text->empty())
                missing.push_back(key + " (" + where + ")");
        }
        EXPECT_TRUE(missing.empty())
            << language.name << " lacks: " << ::testing::PrintToString(missing);
    }
}

TEST_F(LocalizationTablesTest, EveryTableHoldsEveryEnglishKeyWithTheSamePlaceholder)
{
    const std::vector<std::string> english = LocalizationPackage::TermsOf("English");
    ASSERT_FALSE(english.empty());
    for (const auto& language : ShippedLanguages())
    {
        std::vector<std::string> faults;
        for (const std::string& key : english)
        {
            const bool pluralForm = key.ends_with("_opt") || key.ends_with("_opt2");
            const auto text = LocalizationPackage::GetTranslationIn(language.name, key);
            if (!text)
            {
                // Only English and Russian have plural forms; the others read the base key.
                if (!pluralForm || language.name == "Russian")
                    faults.push_back(key + ": missing");
                continue;
            }
            const auto source = LocalizationPackage::GetTranslationIn("English", key);
            if (HasPlaceholder(*text) != HasPlaceholder(*source))
                faults.push_back(key + ": placeholder differs");
        }
        for (const std::string& key : LocalizationPackage::TermsOf(language.name))
            if (!LocalizationPackage::GetTranslationIn("English", key) && !key.ends_with("_opt2") &&
                !key.ends_with("_opt"))
                faults.push_back(key + ": not an English key");
        EXPECT_TRUE(faults.empty()) << language.name << ": " << ::testing::PrintToString(faults);
    }
}

TEST_F(LocalizationTablesTest, RussianHasBothPluralFormsWhereverEnglishHasOne)
{
    std::vector<std::string> missing;
    for (const std::string& key : LocalizationPackage::TermsOf("English"))
    {
        if (!key.ends_with("_opt"))
            continue;
        const std::string base = key.substr(0, key.size() - 4);
        for (const std::string& form : {base, base + "_opt", base + "_opt2"})
            if (!LocalizationPackage::GetTranslationIn("Russian", form))
                missing.push_back(form);
    }
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

} // namespace
} // namespace bv
