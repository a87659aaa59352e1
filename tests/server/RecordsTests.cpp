// Record submission: the signature, the best score, and the leader list the player gets back.
#include "ServerFixture.h"

#include "engine/Json.h"

#include <sstream>
#include <vector>

namespace bv::server::test
{
namespace
{

// A leader list written compactly: "place:name" per row, "*" before the name of the row
// marked "sl": 1, "..." for a gap row.
std::string Describe(const Json& list)
{
    std::ostringstream text;
    for (const Json& row : list)
    {
        // tellp() is 0 while nothing has been written, so the space goes between rows but not
        // before the first.
        if (text.tellp() > 0)
        {
            text << ' ';
        }
        const std::string name = row.at("n").get<std::string>();
        // A gap is known by its name alone, so a player called "..." would be taken for one; the
        // test names avoid it.
        if (name == "...")
        {
            text << "...";
            continue;
        }
        // A row with place 8, name "me" and "sl" 1 becomes "8:*me". Score and level are left out,
        // so a test that cares about them must compare the JSON itself.
        text << row.at("p").get<int64_t>() << ':' << (row.at("sl").get<int>() == 1 ? "*" : "")
             << name;
    }
    return text.str();
}

Json ParseList(const httplib::Result& result)
{
    const std::optional<Json> list = ParseJson(result->body);
    // A fatal ASSERT may only stand in a function returning void, so this one reports the failure
    // and goes on. Text that is no JSON yields an empty array; callers that index the result rely
    // on it having rows.
    EXPECT_TRUE(list && list->is_array()) << result->body;
    return list.value_or(Json::array());
}

class RecordsTest : public ServerTest
{
protected:
    // Others' records go straight into the database, in the order given (which decides
    // ties); the player under test submits through the server as the client does.
    void Seed(const std::vector<std::pair<std::string, int64_t>>& players,
              const std::string& game = "Korvid")
    {
        for (const auto& [name, score] : players)
        {
            // The id is made from the name, so "cheat" is stored under "id-cheat", and seeding one
            // name twice in a game updates one player. No signature or request number is involved.
            Store().SaveRecord(RecordEntry{.gameName = game,
                                           .userId = "id-" + name,
                                           .userName = name,
                                           .score = score,
                                           .level = 1});
        }
    }
};

struct LeaderCase
{
    const char* what;
    // Stored before the player submits, in this order; for equal scores the earlier one ranks
    // higher.
    std::vector<std::pair<std::string, int64_t>> others;
    int64_t score;
    // Written in the notation of Describe.
    const char* expected;

    friend void PrintTo(const LeaderCase& c, std::ostream* out) { *out << c.what; }
};

class LeaderListShape : public RecordsTest, public ::testing::WithParamInterface<LeaderCase>
{
};

// Scores fall in steps of ten, so a player's place is easy to read off: 35 lies between g with 40
// and h with 30, which makes place 8.
const std::vector<std::pair<std::string, int64_t>> kTen = {
    {"a", 100}, {"b", 90}, {"c", 80}, {"d", 70}, {"e", 60},
    {"f", 50},  {"g", 40}, {"h", 30}, {"i", 20}, {"j", 10},
};

// The id has capitals while the server keeps ids in lower case, so the player's own row is marked
// only if the comparison allows for that.
TEST_P(LeaderListShape, TopThreeGapNeighboursAndOwnRow)
{
    const LeaderCase& c = GetParam();
    Seed(c.others);
    const auto result = Get(SignedStoreRecordTarget("Me-Device-1", "me", "Korvid", c.score, 7));
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 200) << result->body;
    EXPECT_EQ(Describe(ParseList(result)), c.expected) << c.what;
}

// The list holds the top three and two rows either side of the player. With 55 points the place is
// 6 and the neighbours 4 to 8 join the top three without a gap; with 35 the place is 8, the
// neighbours are 6 to 10, and the gap row stands for 4 and 5. At place 11 nobody follows, so the
// list ends with the player. A score of 40 ties with g and ranks after it, giving the same list as
// 35.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeaderListShape,
    ::testing::Values(
        LeaderCase{"alone", {}, 5, "1:*me"}, LeaderCase{"first", kTen, 150, "1:*me 2:a 3:b"},
        LeaderCase{"second", kTen, 95, "1:a 2:*me 3:b 4:c"},
        LeaderCase{"third", kTen, 85, "1:a 2:b 3:*me 4:c 5:d"},
        LeaderCase{"neighbours reach the top rows", kTen, 65, "1:a 2:b 3:c 4:d 5:*me 6:e 7:f"},
        LeaderCase{"one place between", kTen, 55, "1:a 2:b 3:c 4:d 5:e 6:*me 7:f 8:g"},
        LeaderCase{"far down", kTen, 35, "1:a 2:b 3:c ... 6:f 7:g 8:*me 9:h 10:i"},
        LeaderCase{"last", kTen, 1, "1:a 2:b 3:c ... 9:i 10:j 11:*me"},
        LeaderCase{"tie ranks after the one who got there first", kTen, 40,
                   "1:a 2:b 3:c ... 6:f 7:g 8:*me 9:h 10:i"},
        LeaderCase{"tie with the leader", {{"a", 100}, {"b", 100}}, 100, "1:a 2:b 3:*me"},
        LeaderCase{"short list", {{"a", 3}, {"b", 2}}, 9, "1:*me 2:a 3:b"}),
    [](const ::testing::TestParamInfo<LeaderCase>& info)
    {
        std::string name = info.param.what;
        for (char& ch : name)
        {
            // Turns "far down" into "far_down", as GoogleTest does not take spaces in test names.
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        }
        return name;
    });

// Compares the raw text and not parsed JSON, so the order of the members n, p, s, sl, l is fixed
// as well as their values.
TEST_F(RecordsTest, RowsCarryNameScoreLevelAndMembersInOrder)
{
    Seed({{"top", 500}});
    const auto result = Get(SignedStoreRecordTarget("dev-9", "Nine", "Ostrel", 120, 4));
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 200);
    EXPECT_EQ(result->body, R"([{"n":"Nine","p":1,"s":120,"sl":1,"l":4}])")
        << "the seeded record belongs to another game";

    // Now the rival is in the same game, and the same submission sent again comes back at place 2:
    // places are worked out anew for each answer. Repeating a record is allowed, provided the
    // request has a fresh number.
    Seed({{"top", 500}}, "Ostrel");
    const auto again = Get(SignedStoreRecordTarget("dev-9", "Nine", "Ostrel", 120, 4));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->body, R"([{"n":"top","p":1,"s":500,"sl":0,"l":1},)"
                           R"({"n":"Nine","p":2,"s":120,"sl":1,"l":4}])");
}

TEST_F(RecordsTest, GapRowReadsAsDots)
{
    Seed(kTen);
    const auto result = Get(SignedStoreRecordTarget("me", "me", "Korvid", 1, 1));
    ASSERT_TRUE(result);
    const Json list = ParseList(result);
    // Keeps list[3] within bounds. With one point against kTen the player is at place 11, so the
    // gap row follows the top three at index 3.
    ASSERT_GE(list.size(), 4u);
    // The gap row has the same members as a player's row, with zeros for the numbers, so a client
    // can read all rows alike.
    EXPECT_EQ(list[3], Json::parse(R"({"n":"...","p":0,"s":0,"sl":0,"l":0})"));
}

// The score only goes up: 200 after 500 leaves 500 in place, yet the name and the level 4 sent
// with the lower score are taken over.
TEST_F(RecordsTest, BestScoreIsKeptAndNameAndLevelFollowTheLatest)
{
    Seed({{"rival", 300}});
    ASSERT_EQ(Get(SignedStoreRecordTarget("p1", "Old Name", "Zibba", 500, 3))->status, 200);
    const auto lower = Get(SignedStoreRecordTarget("p1", "New Name", "Zibba", 200, 4));
    ASSERT_TRUE(lower);
    ASSERT_EQ(lower->status, 200);
    EXPECT_EQ(ParseList(lower)[0], Json::parse(R"({"n":"New Name","p":1,"s":500,"sl":1,"l":4})"))
        << "a rival in another game must not interfere";

    // An equal score does not move a player ahead of someone who reached it first.
    Seed({{"early", 700}}, "Zibba");
    ASSERT_EQ(Get(SignedStoreRecordTarget("p2", "Late", "Zibba", 700, 1))->status, 200);
    const std::vector<LeaderRow> rows = Store().LoadLeaders("Zibba", 1, 10);
    // Two players have 700 points and early came first, so Late is second; New Name follows with
    // the 500 kept from the first submission.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].userName, "early");
    EXPECT_EQ(rows[1].userName, "Late");
    EXPECT_EQ(rows[2].userName, "New Name");
}

TEST_F(RecordsTest, EmptyNameArrivesAsUnknownAndSpacesAsPlus)
{
    // Fixes the exact text the client's target builder gives, including the order of the
    // parameters and the replacement of an empty name.
    EXPECT_EQ(StoreRecordTarget("u", "", "Dravik", 1, 2, "h"),
              "/index.php?storerecord=1&userid=u&username=Unknown&gamename=Dravik&hash=h"
              "&record=1&level=2");
    const auto result = Get(SignedStoreRecordTarget("u", "Big Bad Wolf", "Dravik", 1, 2));
    ASSERT_TRUE(result);
    EXPECT_NE(StoreRecordTarget("u", "Big Bad Wolf", "Dravik", 1, 2, "h").find("Big+Bad+Wolf"),
              std::string::npos);
    // The plus signs must be turned back into spaces before the record hash is checked and the
    // name stored; the hash is made over the name as the player typed it.
    EXPECT_EQ(ParseList(result)[0].at("n"), "Big Bad Wolf");
}

// A submission of Korvid, 900 points, player "cheat", level 5, sent with the signature of
// other values.
struct WrongSignatureCase
{
    const char* what;
    // The defaults from here on are the values really sent, so a case that changes none of them
    // would produce the right signature. Each row changes one thing, which shows that the hash
    // covers it.
    std::string game = "Korvid";
    int64_t record = 900;
    std::string userId = "cheat";
    int64_t level = 5;
    std::string userName = "Cheater";
    std::string salt = kScoreSalt;
    // Sends the hash of the joined values without the salted step, which needs no secret to
    // compute.
    bool innerOnly = false;
    // Sends the hash parameter with no value.
    bool empty = false;

    friend void PrintTo(const WrongSignatureCase& c, std::ostream* out) { *out << c.what; }
};

class WrongSignature : public RecordsTest, public ::testing::WithParamInterface<WrongSignatureCase>
{
};

TEST_P(WrongSignature, IsRefusedAndStoresNothing)
{
    const WrongSignatureCase& c = GetParam();
    std::string hash;
    if (c.innerOnly)
    {
        // The values are joined without separators, in the order game, score, id, level, name.
        hash = ClientSha1(c.game + std::to_string(c.record) + c.userId + std::to_string(c.level) +
                          c.userName);
    }
    else if (!c.empty)
    {
        hash = ClientRecordHash(c.game, c.record, c.userId, c.level, c.userName, c.salt);
    }
    // The submitted values are fixed; only the hash differs from case to case. The request
    // signature is added by the fixture, so the 403 is due to the record's hash.
    const auto result = Get(StoreRecordTarget("cheat", "Cheater", "Korvid", 900, 5, hash));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 403) << GetParam().what;
    // Cheater is the sole player to submit here, so one row would already mean that the refused
    // record was stored.
    EXPECT_TRUE(Store().LoadLeaders("Korvid", 1, 10).empty()) << GetParam().what;
}

// Designated initialisers leave the members not named at their defaults, and C++20 requires those
// named to follow the order of declaration.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrongSignature,
    ::testing::Values(WrongSignatureCase{.what = "other score", .record = 901},
                      WrongSignatureCase{.what = "other level", .level = 6},
                      WrongSignatureCase{.what = "other game", .game = "Zibba"},
                      WrongSignatureCase{.what = "other player", .userId = "honest"},
                      WrongSignatureCase{.what = "other name", .userName = "Cheater2"},
                      WrongSignatureCase{.what = "other salt", .salt = kServerSalt},
                      WrongSignatureCase{.what = "inner hash only", .innerOnly = true},
                      WrongSignatureCase{.what = "empty", .empty = true}),
    [](const ::testing::TestParamInfo<WrongSignatureCase>& info)
    {
        std::string name = info.param.what;
        for (char& ch : name)
        {
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        }
        return name;
    });

TEST_F(RecordsTest, SignatureIsCheckedOnLowerCasedInput)
{
    // Upper-case letters in the user id hash the same as lower-case ones, as on the client.
    const std::string hash = ClientRecordHash("Lantoro", 42, "abc-def", 3, "x");
    // The name and game match the hash exactly as sent; just the id differs, and only in its
    // capitals.
    const auto result = Get(StoreRecordTarget("ABC-DEF", "x", "Lantoro", 42, 3, hash));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
}

TEST_F(RecordsTest, BlockedPlayersAreRefusedAndLeftOutOfLists)
{
    Seed({{"cheat", 10000}, {"fair", 50}});
    Store().SetBlocked("id-cheat", true);
    // The hash is right for these values, so the refusal comes from the block and not from the
    // signature.
    const auto refused = Get(SignedStoreRecordTarget("id-cheat", "cheat", "Korvid", 20000, 1));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 403);
    // The block is on the id in one case; a submission in another is the same player.
    const auto otherCase =
        Get(StoreRecordTarget("ID-Cheat", "cheat", "Korvid", 30000, 1,
                              ClientRecordHash("Korvid", 30000, "id-cheat", 1, "cheat")));
    ASSERT_TRUE(otherCase);
    EXPECT_EQ(otherCase->status, 403);

    const auto list = Get(SignedStoreRecordTarget("me", "me", "Korvid", 10, 1));
    ASSERT_TRUE(list);
    // The hidden player takes up no place: fair is first, although the stored 10000 points are
    // still higher.
    EXPECT_EQ(Describe(ParseList(list)), "1:fair 2:*me");

    Store().SetBlocked("id-cheat", false);
    // The 20000 and 30000 points sent during the block must not have been kept for later, so the
    // score is the seeded one.
    EXPECT_EQ(Store().LoadLeaders("Korvid", 1, 1).at(0).score, 10000)
        << "lifting the block shows the kept record again, and no refused one";
}

// Each name passes through the query encoding, the signature, the database and the JSON answer,
// and must come out of all four unchanged.
TEST_F(RecordsTest, NamesComeBackAsSentInValidJson)
{
    const std::vector<std::string> names = {
        R"(Bob "the" O'Neil)",
        "Игрок Иванов",
        "🎮 Pro 🇺🇦",
        R"(back\slash / and {"json":1})",
        "Robert'); DROP TABLE records;--",
        "' OR '1'='1",
        "<script>alert(1)</script>",
        "50% & 100%+",
    };
    for (size_t i = 0; i < names.size(); ++i)
    {
        const std::string id = "name-" + std::to_string(i);
        // Every name gets its own id and ten points less than the one before: 1000, 990 and so on.
        // The newest is thus last, and the places follow the order of the names.
        const auto result = Get(SignedStoreRecordTarget(id, names[i], "Murrel", 1000 - 10 * i, 2));
        ASSERT_TRUE(result);
        ASSERT_EQ(result->status, 200) << names[i];
        const Json list = ParseList(result);
        bool found = false;
        for (const Json& row : list)
        {
            if (row.at("sl") == 1)
            {
                EXPECT_EQ(row.at("n").get<std::string>(), names[i]);
                found = true;
            }
        }
        // Without this, an answer that marks no row as the player's own would pass with no name
        // compared.
        EXPECT_TRUE(found) << names[i];
    }
    const std::vector<LeaderRow> rows = Store().LoadLeaders("Murrel", 1, 100);
    ASSERT_EQ(rows.size(), names.size()) << "every name stored as one row, none ran as SQL";
    for (size_t i = 0; i < names.size(); ++i)
    {
        // The scores fall with the index, so row i holds name i and the stored texts can be
        // compared one by one.
        EXPECT_EQ(rows[i].userName, names[i]);
    }
}

// The quotes in the id would turn a pasted-together query into a condition that holds for every
// row. Passed as a value, it stays one player with one record.
TEST_F(RecordsTest, SqlLookingUserIdIsJustAnId)
{
    Seed({{"victim", 10}});
    const std::string id = "x'OR'1'='1";
    const auto result = Get(SignedStoreRecordTarget(id, "y", "Korvid", 5, 1));
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 200);
    EXPECT_EQ(Describe(ParseList(result)), "1:victim 2:*y");
    Store().SetBlocked(id, true);
    // Blocking the odd id must reach that player alone; a condition that held for every row could
    // have blocked the victim too.
    EXPECT_FALSE(Store().IsBlocked("id-victim"));
}

} // namespace
} // namespace bv::server::test
