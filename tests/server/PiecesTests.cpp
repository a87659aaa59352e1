// The pieces under the services: the query reader, the value checks, the leader-list plan
// and the settings.
#include "LeaderList.h"
#include "QueryString.h"
#include "RequestChecks.h"
#include "ServerSettings.h"

#include "engine/Json.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace bv::server
{
namespace
{

// Calls the parsing, checking, planning and settings code directly, with no server running. The
// parsers and checks are driven by tables of inputs with expected results, so a new rule usually
// means a new row. The settings tests share one temporary file and three environment variables
// through SecretsTest, whose TearDown clears them so that one test's values do not reach the next.
struct QueryCase
{
    const char* query;
    // Whether Parse gives a value at all; a refused query yields an empty optional, not a partial
    // one.
    bool valid;
    // The complete decoded content, as the number of entries is compared too. Left empty for
    // refused queries, where it is not looked at.
    std::vector<std::pair<std::string, std::string>> values;
};

// A query is refused as a whole if a key occurs twice, a key is empty or a percent escape is
// broken, so no caller has to choose between two values.
TEST(QueryStringTest, ReadsTheClientsFormsAndRefusesAmbiguousOnes)
{
    // Splitting comes before decoding: in "a=%2B%26%3D" the decoded '&' and '=' stay part of the
    // value. Only the first '=' separates, so "a=1=2" gives "1=2". Empty pieces between '&' signs
    // are skipped, and a key without '=' has an empty value, which is why "a&a=" counts as a
    // duplicate.
    const std::vector<QueryCase> cases = {
        {"updateprofile&userid=abc&v=3&trusted=",
         true,
         {{"updateprofile", ""}, {"userid", "abc"}, {"v", "3"}, {"trusted", ""}}},
        {"chkblck&userid=x", true, {{"chkblck", ""}, {"userid", "x"}}},
        {"username=Big+Bad%20Wolf", true, {{"username", "Big Bad Wolf"}}},
        {"n=%D0%98%d0%b3", true, {{"n", "Иг"}}},
        {"a=1=2", true, {{"a", "1=2"}}},
        {"a=%2B%26%3D", true, {{"a", "+&="}}},
        {"&&a=1&", true, {{"a", "1"}}},
        {"", true, {}},
        {"a=1&a=2", false, {}},
        {"a&a=", false, {}},
        {"a=%", false, {}},
        {"a=%4", false, {}},
        {"a=%zz", false, {}},
        {"=1", false, {}},
        {"%zz=1", false, {}},
    };
    for (const QueryCase& c : cases)
    {
        // The ASSERT ends the test at the first wrong verdict, and the check for an empty result
        // below keeps refused queries from being dereferenced.
        const std::optional<QueryString> query = QueryString::Parse(c.query);
        ASSERT_EQ(query.has_value(), c.valid) << c.query;
        if (!query)
        {
            continue;
        }
        // Catches surplus entries, which looking up the expected keys would not reveal.
        EXPECT_EQ(query->Size(), c.values.size()) << c.query;
        for (const auto& [key, value] : c.values)
        {
            // Get gives an optional, so a key with an empty value differs from an absent one:
            // "trusted=" must yield an empty text.
            EXPECT_EQ(query->Get(key), value) << c.query << " " << key;
        }
    }
    EXPECT_FALSE(QueryString::Parse("a=1")->Has("b"));
    EXPECT_FALSE(QueryString::Parse("a=1")->Get("b"));
}

TEST(RequestChecksTest, Names)
{
    // Beside the length limit of 256, names must be valid UTF-8 without control characters. The
    // entry with a zero byte gives its length of 3 explicitly; built from the bare literal, the
    // string would end at the zero and be the valid name "a".
    const std::vector<std::pair<std::string, bool>> cases = {
        {"Ann", true},
        {R"(O'Neil "Bob")", true},
        {"Игрок", true},
        {"🎮", true},
        {"a b", true},
        {std::string(256, 'x'), true},
        {std::string(257, 'x'), false},
        {"", false},
        {"a\tb", false},
        {"a\nb", false},
        {std::string("a\0b", 3), false},
        {"a\x7f", false},
        {"a\xc2\x85", false},        // U+0085, a C1 control
        {"\xff", false},             // not UTF-8
        {"\xc0\xaf", false},         // overlong '/'
        {"\xed\xa0\x80", false},     // a surrogate
        {"\xf4\x90\x80\x80", false}, // above U+10FFFF
        {"\xe2\x82", false},         // cut short
    };
    for (const auto& [name, valid] : cases)
    {
        EXPECT_EQ(RequestChecks::IsUserName(name), valid) << name;
    }
}

TEST(RequestChecksTest, IdsGamesAndCounts)
{
    EXPECT_TRUE(RequestChecks::IsUserId("0b7f1c2e-4d3a-4f6b-9a8e-1c2d3e4f5a6b"));
    // Quotes are allowed in ids, so this check does not protect a database query; the storage must
    // treat an id as plain data.
    EXPECT_TRUE(RequestChecks::IsUserId("x'OR'1'='1"));
    // The longest id allowed; one more character is refused.
    EXPECT_TRUE(RequestChecks::IsUserId(std::string(128, 'a')));
    EXPECT_FALSE(RequestChecks::IsUserId(std::string(129, 'a')));
    EXPECT_FALSE(RequestChecks::IsUserId(""));
    EXPECT_FALSE(RequestChecks::IsUserId("a b"));
    EXPECT_FALSE(RequestChecks::IsUserId("Игрок"));

    for (const char* game : {"Korvid", "Zibba", "Dravik", "Lantoro", "Ostrel", "Murrel"})
    {
        EXPECT_TRUE(RequestChecks::IsGameName(game)) << game;
    }
    // Names must match exactly: neither another case nor a trailing space is forgiven.
    EXPECT_FALSE(RequestChecks::IsGameName("korvid"));
    EXPECT_FALSE(RequestChecks::IsGameName("Korvid "));

    // A count is written in plain digits with no sign and no leading zero, so each number has a
    // single spelling, and it must fit a signed 32-bit integer: 2147483647 passes and the next
    // number does not.
    const std::vector<std::pair<const char*, std::optional<int64_t>>> counts = {
        {"0", 0},
        {"42", 42},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"007", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {"1.5", std::nullopt},
        {"", std::nullopt},
        {"12345678901", std::nullopt},
    };
    for (const auto& [text, value] : counts)
    {
        EXPECT_EQ(RequestChecks::ParseCount(text), value) << text;
    }
}

// The plan depends on the player's place alone, not on the length of the list, so its last span
// may reach past the last row.
TEST(LeaderListTest, PlanShowsTopThreeAndTwoEitherSide)
{
    using Spans = std::vector<PlaceSpan>;
    // The spans are 1 to 3 and place - 2 to place + 2, joined when they overlap or touch. Place 6
    // gives 4 to 8, which touches 3, hence one span 1 to 8; place 7 gives 5 to 9, leaving out
    // place 4, hence two. Nothing goes below place 1.
    const std::vector<std::pair<int64_t, Spans>> cases = {
        {1, {{1, 3}}}, {3, {{1, 5}}},         {5, {{1, 7}}},
        {6, {{1, 8}}}, {7, {{1, 3}, {5, 9}}}, {100, {{1, 3}, {98, 102}}},
    };
    for (const auto& [place, spans] : cases)
    {
        EXPECT_EQ(LeaderList::Plan(place), spans) << place;
    }
}

class SecretsTest : public ::testing::Test
{
protected:
    // Runs after a failed assertion as well. Environment variables belong to the whole process, so
    // leftovers would override the files of later tests; removing a file that was not written is
    // no error.
    void TearDown() override
    {
        unsetenv(kScoreSaltEnv);
        unsetenv(kServerSaltEnv);
        unsetenv(kAnswerPassPhraseEnv);
        std::filesystem::remove(m_file);
    }

    std::filesystem::path Write(const std::string& text)
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before the path is handed out. An earlier text is overwritten.
        std::ofstream(m_file, std::ios::binary) << text;
        return m_file;
    }

    // The process id keeps test processes running at the same time from writing to one another's
    // file.
    std::filesystem::path m_file =
        std::filesystem::temp_directory_path() / ("bv-settings-" + std::to_string(getpid()));
};

// Relies on the three variables being unset when the test process starts, since the environment
// wins over the file.
TEST_F(SecretsTest, ShippedSettingsAreUsableAndPointAtTheLocalServer)
{
    std::string error;
    const std::optional<ServerSecrets> secrets = LoadSecrets(DefaultSettingsFile(), error);
    ASSERT_TRUE(secrets) << error;
    EXPECT_EQ(secrets->answerPassPhrase.size(), 14u);

    std::ifstream in(DefaultSettingsFile());
    const Json settings = Json::parse(in);
    for (const char* key : {"ProfileUrl", "RecordsUrl", "BalanceUrl"})
    {
        // at() throws on an absent key, so a setting that was dropped fails the test too.
        EXPECT_EQ(settings.at(key), "http://127.0.0.1:8787/") << key;
    }
}

// Each secret is overridden on its own: the two set in the environment win, while the score salt
// still comes from the file.
TEST_F(SecretsTest, EnvironmentOverridesTheFile)
{
    const std::string fileSalt(40, 'a');
    Write(R"({"ScoreSalt":")" + fileSalt + R"(","ServerSalt":")" + fileSalt +
          R"(","AnswerPassPhrase":"from file"})");
    // setenv copies the text, so the temporary string may go away; the last argument replaces a
    // value already set.
    setenv(kServerSaltEnv, std::string(40, 'b').c_str(), 1);
    setenv(kAnswerPassPhraseEnv, "from env", 1);
    std::string error;
    const std::optional<ServerSecrets> secrets = LoadSecrets(m_file, error);
    ASSERT_TRUE(secrets) << error;
    EXPECT_EQ(secrets->scoreSalt, fileSalt);
    EXPECT_EQ(secrets->serverSalt, std::string(40, 'b'));
    EXPECT_EQ(secrets->answerPassPhrase, "from env");
}

TEST_F(SecretsTest, BadSecretsAreNamedButNeverShown)
{
    const std::string good(40, 'c');
    // Each row spoils one thing: a salt left out, one too short, one in capitals where the same 40
    // letters in lower case pass, a phrase left out, a phrase of 33 characters, and text that is
    // not JSON. The second member is the word the error must contain.
    const std::vector<std::pair<std::string, const char*>> cases = {
        {R"({"ServerSalt":")" + good + R"(","AnswerPassPhrase":"p"})", "ScoreSalt"},
        {R"({"ScoreSalt":"SECRETVALUE","ServerSalt":")" + good + R"(","AnswerPassPhrase":"p"})",
         "ScoreSalt"},
        {R"({"ScoreSalt":")" + good + R"(","ServerSalt":")" + std::string(40, 'C') +
             R"(","AnswerPassPhrase":"p"})",
         "ServerSalt"},
        {R"({"ScoreSalt":")" + good + R"(","ServerSalt":")" + good + R"("})", "AnswerPassPhrase"},
        {R"({"ScoreSalt":")" + good + R"(","ServerSalt":")" + good + R"(","AnswerPassPhrase":")" +
             std::string(33, 'p') + R"("})",
         "AnswerPassPhrase"},
        {"not json", "JSON"},
    };
    for (const auto& [text, named] : cases)
    {
        std::string error;
        EXPECT_FALSE(LoadSecrets(Write(text), error)) << text;
        EXPECT_NE(error.find(named), std::string::npos) << error;
        // An error may end up in a log, so it names the setting without quoting its value, be it
        // the bad one or a good one beside it.
        EXPECT_EQ(error.find("SECRETVALUE"), std::string::npos) << error;
        EXPECT_EQ(error.find(good), std::string::npos) << error;
    }
    std::string error;
    // A file that cannot be found is an error with a text of its own, not a reason to go on with
    // empty secrets.
    EXPECT_FALSE(LoadSecrets(m_file.string() + "-missing", error));
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace bv::server
