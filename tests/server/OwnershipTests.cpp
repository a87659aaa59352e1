// Proof of ownership: only the player who was given the secret writes, deletes or ranks under
// an id; each signed request counts once; ids are one player whatever their case.
#include "ServerFixture.h"

#include "RequestChecks.h"
#include "Signatures.h"

namespace bv::server::test
{
namespace
{

// Sends signed, unsigned and altered requests to a running test server, then checks both the
// status answered and what the store holds afterwards. The target builders give unsigned text;
// SignTarget adds a request number and a signature by hand, while the fixture's Put, Get and
// Delete take care of that for plain targets. Within a test the order of requests matters, because
// the server remembers used request numbers and the version of the stored profile. The
// parameterised ForgedWrite sets up one victim and tries each forged request against it.
constexpr const char* kSnapshot = R"({"AppVersion":"0.1","UserName":"Ann"})";

// The result carries no signature, so the same text serves two ways: through the fixture's Put it
// is accepted, and sent raw through Client() it counts as unsigned and gets 400.
std::string UploadTarget(const std::string& userId, int64_t version)
{
    return "/index.php?updateprofile&userid=" + userId + "&v=" + std::to_string(version) +
           "&trusted=";
}

std::string DeleteTarget(const std::string& userId)
{
    return "/index.php?deleteprofile&userid=" + userId;
}

using OwnershipTest = ServerTest;

// Registration works once per id. The id is sent as "Dev-1" while the expected secret is worked
// out for "dev-1", so the secret must not depend on the case of the letters.
TEST_F(OwnershipTest, RegistrationHandsOutTheSecretOnceWhateverTheCase)
{
    const auto first = Post("/index.php?register&userid=Dev-1");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 200);
    EXPECT_EQ(first->body, ClientPlayerSecret("dev-1"));
    for (const char* again : {"Dev-1", "dev-1", "DEV-1"})
    {
        const auto refused = Post(std::string("/index.php?register&userid=") + again);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 409) << again;
        // The refusal must not repeat the secret in its text, or anyone who knows an id could ask
        // for it again.
        EXPECT_EQ(refused->body.find(first->body), std::string::npos) << again;
    }
    // A player who has signed requests before is no newcomer either.
    ASSERT_EQ(Get(SignedStoreRecordTarget("dev-2", "Bo", "Korvid", 5, 1))->status, 200);
    // The accepted record above is enough to make dev-2 a known player, although it never
    // registered.
    EXPECT_EQ(Post("/index.php?register&userid=dev-2")->status, 409);
}

struct ForgedCase
{
    // Used for the failure text and, with its punctuation replaced, as the name of the test, so it
    // has to be unique within the table.
    const char* what;
    // "PUT" and "DELETE" are told apart in the test; whatever else stands here is sent as a GET.
    const char* method;
    std::string target; ///< sent as it stands
    // Sent with a PUT only; the other methods ignore it.
    std::string body;
    int status;

    // GoogleTest finds this by argument-dependent lookup and prints the case by its name instead
    // of dumping the bytes of the struct.
    friend void PrintTo(const ForgedCase& c, std::ostream* out) { *out << c.what; }
};

class ForgedWrite : public ServerTest, public ::testing::WithParamInterface<ForgedCase>
{
};

// The victim has a profile (request number 1) and a record (number 2); none of the forged
// writes touches them.
TEST_P(ForgedWrite, IsRefusedAndChangesNothing)
{
    const ForgedCase& c = GetParam();
    // Version 5 is the mark the forged uploads are measured against: 9 would be new enough, 4 is
    // too old.
    ASSERT_EQ(Put(UploadTarget("victim", 5), kSnapshot)->status, 200);
    ASSERT_EQ(Get(SignedStoreRecordTarget("victim", "Vic", "Korvid", 100, 2))->status, 200);

    // Held as a std::string so that the comparisons below compare text; on the bare const char*
    // they would compare addresses.
    const std::string method = c.method;
    // Goes straight to the HTTP client, not through the fixture's Put, Get and Delete, which would
    // sign an unsigned target and so hide the very thing under test.
    httplib::Result result = method == "PUT"
                                 ? Client().Put(c.target.c_str(), c.body, "application/json")
                             : method == "DELETE" ? Client().Delete(c.target.c_str())
                                                  : Client().Get(c.target.c_str());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, c.status) << result->body;

    // The status alone would not show a write that happened before the refusal, so profile and
    // record are read back from the store.
    const std::optional<StoredProfile> profile = Store().LoadProfile("victim");
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->body, kSnapshot);
    EXPECT_EQ(profile->version, 5);
    const std::vector<LeaderRow> rows = Store().LoadLeaders("Korvid", 1, 10);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].userName, "Vic");
    EXPECT_EQ(rows[0].score, 100);
}

// Differs from kSnapshot, so a forged upload that got through would show in the stored body.
const std::string kForged = R"({"AppVersion":"0.1","UserName":"Mallory","Gold":999999})";
const std::string kOtherSecret = ClientPlayerSecret("mallory");

// Two signatures are involved: the record's own hash, which is right for the values given here,
// and the request signature made with the given secret. A refusal with 403 therefore comes from
// the request signature.
std::string SignedRecord(const std::string& name, int64_t score, const std::string& secret,
                         int64_t number)
{
    return SignTarget(SignedStoreRecordTarget("victim", name, "Korvid", score, 2), "GET", "",
                      secret, number);
}

// The refused signatures use number 50 and version 9, both fresh after the victim's numbers 1 and
// 2 and version 5, so neither of those rules can be what stops them. A signature that is absent or
// not last gives 400, one that does not fit gives 403, and a rightly signed request that comes too
// late gives 409: version 4 after 5, or number 2 a second time. Deletion by GET fails on the
// method, with 405.
INSTANTIATE_TEST_SUITE_P(
    Cases, ForgedWrite,
    ::testing::Values(
        ForgedCase{"unsigned upload", "PUT", UploadTarget("victim", 9), kForged, 400},
        ForgedCase{"upload signed with another player's secret", "PUT",
                   SignTarget(UploadTarget("victim", 9), "PUT", kForged, kOtherSecret, 50), kForged,
                   403},
        ForgedCase{"upload whose body changed after signing", "PUT",
                   SignTarget(UploadTarget("victim", 9), "PUT", kSnapshot,
                              ClientPlayerSecret("victim"), 50),
                   kForged, 403},
        ForgedCase{"upload whose signature is not last", "PUT",
                   SignTarget(UploadTarget("victim", 9), "PUT", kForged,
                              ClientPlayerSecret("victim"), 50) +
                       "&x=1",
                   kForged, 400},
        ForgedCase{
            "upload of an older version", "PUT",
            SignTarget(UploadTarget("victim", 4), "PUT", kForged, ClientPlayerSecret("victim"), 50),
            kForged, 409},
        ForgedCase{"deletion by GET", "GET", DeleteTarget("victim"), "", 405},
        ForgedCase{"unsigned deletion", "DELETE", DeleteTarget("victim"), "", 400},
        ForgedCase{"deletion signed with another player's secret", "DELETE",
                   SignTarget(DeleteTarget("victim"), "DELETE", "", kOtherSecret, 50), "", 403},
        ForgedCase{"unsigned record", "GET",
                   SignedStoreRecordTarget("victim", "Vic", "Korvid", 900, 2), "", 400},
        ForgedCase{"record signed with another player's secret", "GET",
                   SignedRecord("Vic", 900, kOtherSecret, 50), "", 403},
        ForgedCase{"the seen record again (a replay)", "GET",
                   SignedRecord("Vic", 100, ClientPlayerSecret("victim"), 2), "", 409}),
    [](const ::testing::TestParamInfo<ForgedCase>& info)
    {
        // GoogleTest takes only letters, digits and underscores in these names: "deletion by GET"
        // becomes "deletion_by_GET".
        std::string name = info.param.what;
        for (char& ch : name)
        {
            // The cast is needed because std::isalnum has undefined behaviour for a negative char.
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        }
        return name;
    });

TEST_F(OwnershipTest, ASeenSubmissionIsTakenOnceEvenUnderAnotherName)
{
    const std::string secret = ClientPlayerSecret("p1");
    // The record signature covers the submitted values and the request signature covers the whole
    // query with its number 1, so the finished text can be sent again exactly as it was.
    const std::string seen =
        SignTarget(SignedStoreRecordTarget("p1", "Ann", "Zibba", 500, 3), "GET", "", secret, 1);
    ASSERT_EQ(Get(seen)->status, 200);

    const auto replayed = Get(seen);
    ASSERT_TRUE(replayed);
    EXPECT_EQ(replayed->status, 409);

    // The same submission with the name swapped, under a fresh number: neither the record's
    // signature nor the request's fits any more.
    std::string renamed = seen;
    // Both texts are found by exact match, and both replacements keep the length. Should the
    // target change its form, find gives npos and replace throws std::out_of_range, so the test
    // cannot go on with an unchanged request.
    renamed.replace(renamed.find("username=Ann"), 12, "username=Eve");
    renamed.replace(renamed.find("&n=1&"), 5, "&n=2&");
    const auto result = Get(renamed);
    ASSERT_TRUE(result);
    // Number 2 is fresh, so the 403 comes from the signatures; with number 1 left in place the
    // refusal could be the 409 of a replay.
    EXPECT_EQ(result->status, 403);

    const std::vector<LeaderRow> rows = Store().LoadLeaders("Zibba", 1, 10);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].userName, "Ann");
}

// Accepted numbers need not rise, but each counts once, and one that lies kRequestWindow or more
// behind the highest accepted number is refused even if it was never used.
TEST_F(OwnershipTest, NumbersCountOnceAndLateOnesWithinTheWindowStillCount)
{
    const std::string secret = ClientPlayerSecret("p2");
    // Signs with a number chosen by the test and gives 0 when no answer came, which matches none
    // of the expected statuses.
    const auto send = [&](int64_t number, int64_t score)
    {
        const auto result = Get(SignTarget(SignedStoreRecordTarget("p2", "Bo", "Dravik", score, 1),
                                           "GET", "", secret, number));
        return result ? result->status : 0;
    };
    // The order of the calls is the test: 3 is accepted after 5, then both are used up. 100 moves
    // the window forward, after which 100 - kRequestWindow is just outside it and 99 still inside.
    EXPECT_EQ(send(5, 10), 200);
    EXPECT_EQ(send(3, 30), 200) << "sent late from the offline queue";
    EXPECT_EQ(send(3, 31), 409);
    EXPECT_EQ(send(5, 32), 409);
    EXPECT_EQ(send(100, 40), 200);
    EXPECT_EQ(send(100 - Storage::kRequestWindow, 50), 409) << "too far behind";
    EXPECT_EQ(send(99, 60), 200);
    EXPECT_EQ(Store().LoadLeaders("Dravik", 1, 1).at(0).score, 60);
}

TEST_F(OwnershipTest, NumbersAreRememberedOverARestart)
{
    const std::string secret = ClientPlayerSecret("p3");
    const std::string seen =
        SignTarget(SignedStoreRecordTarget("p3", "Cy", "Ostrel", 7, 1), "GET", "", secret, 1);
    ASSERT_EQ(Get(seen)->status, 200);
    // Starts the server anew over the same stored data. Numbers kept only in memory would be lost
    // here, and the repeated request would be accepted again.
    StartServer(HostOptions{.host = "127.0.0.1", .port = 0, .threads = 2, .addressRate = 0},
                ServiceLimits{.playerRate = 0});
    EXPECT_EQ(Get(seen)->status, 409);
}

// Ids are brought to lower case before they are used as keys, for records as well as profiles.
TEST_F(OwnershipTest, AnIdInCapitalsIsTheSamePlayer)
{
    // The scores 42, 40 and 50 come in under three spellings. Had each made its own row there
    // would be three; one row with 50 shows that they compete as one player's best score.
    ASSERT_EQ(Get(SignedStoreRecordTarget("ABC-DEF", "Ann", "Lantoro", 42, 3))->status, 200);
    ASSERT_EQ(Get(SignedStoreRecordTarget("abc-def", "Ann", "Lantoro", 40, 3))->status, 200);
    ASSERT_EQ(Get(SignedStoreRecordTarget("Abc-Def", "Ann", "Lantoro", 50, 3))->status, 200);
    const std::vector<LeaderRow> rows = Store().LoadLeaders("Lantoro", 1, 10);
    ASSERT_EQ(rows.size(), 1u) << "one leader row for one player";
    EXPECT_EQ(rows[0].userId, "abc-def");
    EXPECT_EQ(rows[0].score, 50);

    // The version check spans spellings too: version 2 stored under the capitals makes version 1
    // under small letters too old.
    ASSERT_EQ(Put(UploadTarget("ABC-DEF", 2), kSnapshot)->status, 200);
    EXPECT_EQ(Put(UploadTarget("abc-def", 1), kSnapshot)->status, 409) << "older version";
    EXPECT_EQ(Store().LoadProfile("abc-def")->version, 2);
}

// The rule is that an upload's version may not be below the stored one: after 5, 4 is refused
// while 5 and 6 are taken.
TEST_F(OwnershipTest, AnOlderVersionIsRefusedAndTheSameOneTakenAgain)
{
    ASSERT_EQ(Put(UploadTarget("dev-1", 5), kSnapshot)->status, 200);
    const auto older = Put(UploadTarget("dev-1", 4), R"({"UserName":"old"})");
    ASSERT_TRUE(older);
    EXPECT_EQ(older->status, 409);
    EXPECT_EQ(Store().LoadProfile("dev-1")->body, kSnapshot);
    // A retry of an upload whose answer was lost carries the same version.
    EXPECT_EQ(Put(UploadTarget("dev-1", 5), R"({"UserName":"again"})")->status, 200);
    // The version 5 retry replaced the body as well, so the final check has to find the text of
    // version 6.
    EXPECT_EQ(Put(UploadTarget("dev-1", 6), R"({"UserName":"new"})")->status, 200);
    EXPECT_EQ(Store().LoadProfile("dev-1")->body, R"({"UserName":"new"})");
}

TEST_F(OwnershipTest, ASignedDeletionRemovesTheProfile)
{
    ASSERT_EQ(Put(UploadTarget("dev-1", 1), kSnapshot)->status, 200);
    EXPECT_EQ(Delete(DeleteTarget("dev-1"))->status, 200);
    // LoadProfile gives an empty optional once the profile is gone.
    EXPECT_FALSE(Store().LoadProfile("dev-1"));
}

TEST_F(OwnershipTest, DeeplyNestedProfilesAreRefusedBeforeParsing)
{
    // Wraps the number 1 in the given count of arrays inside one object: nested(2) is {"a":[[1]]},
    // three levels deep, so nested(5000) has 5001.
    const auto nested = [](int depth)
    { return "{\"a\":" + std::string(depth, '[') + "1" + std::string(depth, ']') + "}"; };
    const auto refused = Put(UploadTarget("dev-1", 1), nested(5000));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400);
    EXPECT_FALSE(Store().LoadProfile("dev-1"));
    // Brackets inside texts are no nesting, and a profile of ordinary depth passes.
    const std::string inText =
        "{\"a\":\"" + std::string(5000, '[') + "\",\"b\":" + nested(20) + "}";
    // The real depth here is 22: the outer object, the inner object and its 20 arrays. The 5000
    // brackets in the text add nothing, and version 1 is still free because the refused upload
    // stored nothing.
    EXPECT_EQ(Put(UploadTarget("dev-1", 1), inText)->status, 200);
}

// The texts cover what a scanner can get wrong: an escaped quote does not end a text, an escaped
// backslash does not escape the quote after it, and brackets left open count as well.
TEST(JsonDepthTest, CountsOnlyBracketsOutsideTexts)
{
    const struct
    {
        const char* text;
        // The deepest nesting allowed, inclusive: "[[]]" has two levels, so it fails with 1 and
        // passes with 2.
        int depth;
        bool within;
    } cases[] = {
        {"{}", 1, true},
        {"[[]]", 1, false},
        {"[[]]", 2, true},
        {R"({"a":"[[[[","b":{}})", 2, true},
        {R"({"a":"\"[[[","b":[[1]]})", 2, false},
        {R"(["\\",[[]]])", 3, true},
        {R"(["\\",[[]]])", 2, false},
        {"[[[[", 3, false},
    };
    for (const auto& c : cases)
    {
        // The pair with "\\" pins the level at exactly 3. If the closing quote were taken as
        // escaped, the brackets after it would fall inside the text and the limit of 2 would
        // wrongly pass.
        EXPECT_EQ(RequestChecks::IsJsonDepthWithin(c.text, c.depth), c.within) << c.text;
    }
}

} // namespace
} // namespace bv::server::test
