/*
 * Checks where OnlineSettings::Load takes its values from: the shipped settings.json first, then
 * environment variables that replace single values or all three addresses. Expected values are
 * read from the same file rather than written out, so the tests keep holding when the shipped
 * settings are edited. The tests also cover the addresses derived from the settings and that
 * overridden secrets do not show up in the log.
 */
#include "online/OnlineSettings.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "games/common/GameFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace bv::test
{
namespace
{

/// Sets environment variables for one test and removes them again.
class EnvironmentScope
{
public:
    void Set(const char* name, const char* value)
    {
        setenv(name, value, 1);
        // Keeps the pointer and not a copy, so a name must outlive this object; the string
        // literals used here do.
        m_names.push_back(name);
    }
    ~EnvironmentScope()
    {
        for (const char* name : m_names)
            unsetenv(name);
    }

private:
    std::vector<const char*> m_names;
};

Json ShippedSettings()
{
    std::ifstream in(std::string(BV_CONTENT_DIR) + "/settings.json");
    std::ostringstream text;
    text << in.rdbuf();
    // A file that is missing or does not parse gives an empty object, and the at() calls on it
    // then throw, which fails the test.
    return ParseJson(text.str()).value_or(Json::object());
}

class OnlineSettingsTest : public GameTest
{
};

TEST_F(OnlineSettingsTest, ComeFromTheShippedSettingsFile)
{
    const Json file = ShippedSettings();
    const OnlineSettings settings = OnlineSettings::Load();
    EXPECT_EQ(settings.profileUrl, file.at("ProfileUrl").get<std::string>());
    EXPECT_EQ(settings.recordsUrl, file.at("RecordsUrl").get<std::string>());
    EXPECT_EQ(settings.balanceUrl, file.at("BalanceUrl").get<std::string>());
    EXPECT_EQ(settings.scoreSalt, file.at("ScoreSalt").get<std::string>());
    EXPECT_EQ(settings.serverSalt, file.at("ServerSalt").get<std::string>());
    EXPECT_EQ(settings.answerPassPhrase, file.at("AnswerPassPhrase").get<std::string>());
    EXPECT_EQ(settings.TimeUrl(), settings.recordsUrl + "timetimetime.php");
}

TEST_F(OnlineSettingsTest, TheEnvironmentOverridesAndSecretsStayOutOfTheLog)
{
    EnvironmentScope environment;
    // This one variable replaces all three addresses. It is given without a closing slash to show
    // that Load adds one.
    environment.Set("BRICKVALE_SERVER_URL", "http://127.0.0.1:9/games");
    environment.Set("BRICKVALE_SERVER_SALT", "feedfacefeedfacefeedfacefeedfacefeedface");
    environment.Set("BRICKVALE_ANSWER_PASS_PHRASE", "Secret!Phrase1");
    // Limits the search at the end to what is logged from Load onwards.
    Log::Clear();
    const OnlineSettings settings = OnlineSettings::Load();
    EXPECT_EQ(settings.profileUrl, "http://127.0.0.1:9/games/");
    EXPECT_EQ(settings.recordsUrl, "http://127.0.0.1:9/games/");
    EXPECT_EQ(settings.balanceUrl, "http://127.0.0.1:9/games/");
    EXPECT_EQ(settings.serverSalt, "feedfacefeedfacefeedfacefeedfacefeedface");
    EXPECT_EQ(settings.answerPassPhrase, "Secret!Phrase1");
    // No variable is set for this salt, so the file's value must remain.
    EXPECT_EQ(settings.scoreSalt, ShippedSettings().at("ScoreSalt").get<std::string>());

    OnlineSettings::Set(settings);
    EXPECT_EQ(OnlineSettings::Current().recordsUrl, "http://127.0.0.1:9/games/");
    // Puts the process-wide settings back, and comes before the search so that its own log lines
    // are covered too.
    OnlineSettings::Reset();
    for (const std::string& line : Log::Recent())
    {
        // Looks for a fragment, so a salt that was only partly printed is found as well.
        EXPECT_EQ(line.find("feedface"), std::string::npos) << line;
        EXPECT_EQ(line.find("Secret!Phrase1"), std::string::npos) << line;
    }
}

TEST_F(OnlineSettingsTest, OneAddressCanBeMovedAlone)
{
    EnvironmentScope environment;
    environment.Set("BRICKVALE_BALANCE_URL", "http://config.example/");
    const OnlineSettings settings = OnlineSettings::Load();
    EXPECT_EQ(settings.balanceUrl, "http://config.example/");
    EXPECT_EQ(settings.profileUrl, ShippedSettings().at("ProfileUrl").get<std::string>());
    EXPECT_EQ(settings.MinVersionUrl(), "http://config.example/minappandroidversion.html");
    OnlineSettings debug = settings;
    debug.isDebugBuild = true;
    // Only the configuration moves to the test folder in a debug build. The version file stays
    // directly under the balance address.
    EXPECT_EQ(debug.BalanceAddress(), "http://config.example/test/");
    EXPECT_EQ(debug.MinVersionUrl(), "http://config.example/minappandroidversion.html");
}

} // namespace
} // namespace bv::test
