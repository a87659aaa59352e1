// Requests no game client sends: each gets an error status, nothing is stored, and the
// server keeps answering.
#include "ServerFixture.h"

#include "Signatures.h"

#include "engine/Json.h"

#include <random>

namespace bv::server::test
{
namespace
{

// One row of the table below. The `what` text also becomes the test's name, so two rows must still
// differ once everything but letters and digits has turned into underscores.
struct HostileCase
{
    const char* what;
    const char* method;
    std::string target;
    std::string body;
    int status;

    // GoogleTest finds this by argument-dependent lookup and prints the label instead of the raw
    // bytes of the struct.
    friend void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.what; }
};

// Joins the values into the target as they are, without escaping them. Rows rely on that to send
// escapes of their own, broken ones included: "n%G1" arrives as written. The hash is 40 letters
// long but not computed from the other values.
std::string Record(const std::string& userId, const std::string& name, const std::string& game,
                   const std::string& record, const std::string& level)
{
    return "/index.php?storerecord=1&userid=" + userId + "&username=" + name + "&gamename=" + game +
           "&hash=" + std::string(40, 'a') + "&record=" + record + "&level=" + level;
}

// Well-formed JSON for the PUT rows that must fail for some other reason, such as the method or a
// missing parameter.
const std::string kJson = R"({"UserName":"x"})";

class HostileRequest : public ServerTest, public ::testing::WithParamInterface<HostileCase>
{
};

TEST_P(HostileRequest, GetsAnErrorStatusAndStoresNothing)
{
    const HostileCase& c = GetParam();
    // Only PUT and HEAD are told apart below; a row with any other method goes out as a GET. The
    // body is sent with PUT alone, yet it is signed in each case, so rows for the other methods
    // leave it empty.
    const std::string method = c.method;
    // Signed as the client signs, so that each case meets the check it is about.
    const std::string target = AsClient(method, c.target, c.body);
    httplib::Result result = method == "PUT"
                                 ? Client().Put(target.c_str(), c.body, "application/json")
                             : method == "HEAD" ? Client().Head(target.c_str())
                                                : Client().Get(target.c_str());
    // A result without a response has no status to read, so a dropped connection has to end the
    // test here. An error status still counts as a response.
    ASSERT_TRUE(result) << c.what;
    EXPECT_EQ(result->status, c.status) << c.what;

    // Looks at six games, not just the one in the request, so that a record filed under another
    // name is noticed too.
    for (const char* game : {"Korvid", "Zibba", "Dravik", "Lantoro", "Ostrel", "Murrel"})
    {
        EXPECT_TRUE(Store().LoadLeaders(game, 1, 10).empty()) << c.what;
    }
    // "u" is the user of most rows. "a b" is what "a+b" in the space row becomes once the plus
    // sign is decoded.
    for (const char* id : {"u", "u1", "dev", "a b"})
    {
        EXPECT_FALSE(Store().LoadProfile(id)) << c.what;
    }
    // A fresh, ordinary request after the bad one shows that the server outlived it.
    const auto alive = Get("/timetimetime.php");
    ASSERT_TRUE(alive) << c.what;
    EXPECT_EQ(alive->status, 200);
}

// A complete upload query, so that the rows using it unchanged differ only in method or body, and
// the status can be put down to that.
const std::string kUpload = "/index.php?updateprofile&userid=u&v=1&trusted=";

// Each row should break one rule. The statuses follow a pattern: 404 for an action or path nobody
// serves, 400 for bad or missing values, 403 for a wrong hash, 405 for the wrong method, 413 for
// the body of 102408 bytes and 431 for the target of over 20000 characters. The HEAD row carries a
// computed record hash, so that the method is what gets it refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileRequest,
    ::testing::Values(
        HostileCase{"no action", "GET", "/index.php", "", 404},
        HostileCase{"unknown action", "GET", "/index.php?dropeverything&userid=u", "", 404},
        HostileCase{"unknown path", "GET", "/admin.php?userid=u", "", 404},
        HostileCase{"two actions", "GET", "/index.php?deleteprofile&storerecord=1&userid=u", "",
                    400},
        HostileCase{"record parameters missing", "GET", "/index.php?storerecord=1&userid=u", "",
                    400},
        HostileCase{"storerecord not 1", "GET", "/index.php?storerecord=2&userid=u", "", 400},
        HostileCase{"key given twice", "GET",
                    Record("u", "n", "Korvid", "1", "1") + "&record=99999", "", 400},
        HostileCase{"bad escape", "GET", Record("u", "n%G1", "Korvid", "1", "1"), "", 400},
        HostileCase{"cut escape", "GET", Record("u", "n", "Korvid", "1", "1") + "%4", "", 400},
        HostileCase{"negative score", "GET", Record("u", "n", "Korvid", "-5", "1"), "", 400},
        HostileCase{"score not a number", "GET", Record("u", "n", "Korvid", "1e9", "1"), "", 400},
        HostileCase{"score too large", "GET", Record("u", "n", "Korvid", "99999999999", "1"), "",
                    400},
        HostileCase{"level not a number", "GET", Record("u", "n", "Korvid", "1", "x"), "", 400},
        HostileCase{"unknown game", "GET", Record("u", "n", "Tetris", "1", "1"), "", 400},
        HostileCase{"game with SQL", "GET",
                    Record("u", "n", "Korvid'%3B+DROP+TABLE+records%3B--", "1", "1"), "", 400},
        HostileCase{"name with NUL", "GET", Record("u", "a%00b", "Korvid", "1", "1"), "", 400},
        HostileCase{"name with newline", "GET", Record("u", "a%0Ab", "Korvid", "1", "1"), "", 400},
        HostileCase{"name with escape character", "GET",
                    Record("u", "%1B%5B31m", "Korvid", "1", "1"), "", 400},
        HostileCase{"name not UTF-8", "GET", Record("u", "%FF%FE", "Korvid", "1", "1"), "", 400},
        HostileCase{"name overlong UTF-8", "GET", Record("u", "%C0%AF", "Korvid", "1", "1"), "",
                    400},
        HostileCase{"name too long", "GET", Record("u", std::string(300, 'n'), "Korvid", "1", "1"),
                    "", 400},
        HostileCase{"empty name", "GET", Record("u", "", "Korvid", "1", "1"), "", 400},
        HostileCase{"empty user id", "GET", Record("", "n", "Korvid", "1", "1"), "", 400},
        HostileCase{"user id with a space", "GET", Record("a+b", "n", "Korvid", "1", "1"), "", 400},
        HostileCase{"user id too long", "GET",
                    Record(std::string(200, 'u'), "n", "Korvid", "1", "1"), "", 400},
        HostileCase{"block check without id", "GET", "/?chkblck", "", 400},
        HostileCase{"clearing without hash", "GET", "/index.php?clearprofile&userid=u", "", 400},
        HostileCase{"clearing with a wrong hash", "GET",
                    "/index.php?clearprofile&userid=u&hash=" + std::string(40, '0'), "", 403},
        HostileCase{"upload by GET", "GET", kUpload, "", 405},
        HostileCase{"record by HEAD", "HEAD",
                    StoreRecordTarget("u", "n", "Korvid", 1, 1,
                                      Signatures::Record("Korvid", 1, "u", 1, "n", kScoreSalt)),
                    "", 405},
        HostileCase{"record by PUT", "PUT", Record("u", "n", "Korvid", "1", "1"), kJson, 405},
        HostileCase{"time by PUT", "PUT", "/timetimetime.php", kJson, 405},
        HostileCase{"upload without version", "PUT",
                    "/index.php?updateprofile&userid=u&trusted=", kJson, 400},
        HostileCase{"upload with a bad version", "PUT",
                    "/index.php?updateprofile&userid=u&v=-1&trusted=", kJson, 400},
        HostileCase{"upload without user", "PUT", "/index.php?updateprofile&v=1&trusted=", kJson,
                    400},
        HostileCase{"upload not JSON", "PUT", kUpload, "Gold=1000000", 400},
        HostileCase{"upload cut short", "PUT", kUpload, R"({"UserName":"x","Gold":)", 400},
        HostileCase{"upload a list", "PUT", kUpload, "[1,2,3]", 400},
        HostileCase{"upload empty", "PUT", kUpload, "", 400},
        HostileCase{"upload not UTF-8", "PUT", kUpload, "{\"UserName\":\"\xff\xfe\"}", 400},
        HostileCase{"upload too large", "PUT", kUpload,
                    "{\"a\":\"" + std::string(100 * 1024, 'x') + "\"}", 413},
        HostileCase{"deletion by GET", "GET", "/index.php?deleteprofile&userid=u", "", 405},
        HostileCase{"registration by GET", "GET", "/index.php?register&userid=u", "", 405},
        HostileCase{"target too long", "GET", "/?chkblck&userid=u&x=" + std::string(20000, 'x'), "",
                    431}),
    [](const ::testing::TestParamInfo<HostileCase>& info)
    {
        // GoogleTest accepts only letters, digits and underscores in a test name: "name not UTF-8"
        // becomes "name_not_UTF_8".
        std::string name = info.param.what;
        for (char& ch : name)
        {
            // The cast matters because std::isalnum is undefined for negative values, which a
            // plain char can hold.
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        }
        return name;
    });

// Valid requests with bytes changed at random, straight into the request handler: whatever
// comes in, the answer is a status the services give, JSON answers parse, and nothing throws.
TEST(ServicesFuzz, MutatedRequestsNeverBreakTheServices)
{
    // One in-memory database serves all the rounds, so whatever an earlier request stored is still
    // there for the later ones and for the check at the end.
    SqliteStorage storage(":memory:");
    // The fixed clock keeps the outcome independent of when the test runs. The body limit is out
    // of reach: the 25 bytes of the seed body grow by at most one for each of up to four edits.
    GameServices services(
        storage, TestSecrets(), [] { return kServerTime; },
        ServiceLimits{.maxBodyBytes = 4096, .playerRate = 0});
    const std::string kBody = R"({"UserName":"x","Gold":1})";
    const std::string secret = ClientPlayerSecret("dev-1");
    // The writes signed as the client signs them: a mutation has to get past the signature.
    const std::vector<std::pair<std::string, std::string>> seeds = {
        {"GET",
         SignTarget(StoreRecordTarget("dev-1", "Ann Lee", "Korvid", 10, 2, std::string(40, 'a')),
                    "GET", kBody, secret, 1)},
        {"DELETE", SignTarget("/index.php?deleteprofile&userid=dev-1", "DELETE", kBody, secret, 2)},
        {"GET", "/?chkblck&userid=dev-1"},
        {"GET", "/index.php?clearprofile&userid=dev-1&hash=abc"},
        {"GET", "/timetimetime.php"},
        {"GET", "/minappandroidversion.html"},
        {"GET", "/test/"},
        {"PUT",
         SignTarget("/index.php?updateprofile&userid=dev-1&v=3&trusted=", "PUT", kBody, secret, 3)},
    };
    // Characters that mean something in a URL, in JSON or in SQL, plus a NUL and bytes that break
    // UTF-8.
    static constexpr char kAlphabet[] = "%&=?+/.09azAZ\x00\xff\xc3\xa9\"'\\ ;-";
    // The length is passed because of the NUL inside: built from the pointer alone, the string
    // would end after 13 of its 23 characters.
    const std::string alphabet(kAlphabet, sizeof(kAlphabet) - 1);
    // A fixed seed makes a failure repeat on the next run with the same standard library.
    std::mt19937 random(12345);
    // Gives an index from 0 to n - 1. `n` must not be 0, since n - 1 would wrap round to the
    // largest size_t.
    const auto pick = [&](size_t n)
    { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    for (int round = 0; round < 20000; ++round)
    {
        // The binding holds a copy of the pair, so the edits leave the seeds as they were.
        auto [method, target] = seeds[pick(seeds.size())];
        std::string body = kBody;
        const size_t edits = 1 + pick(4);
        for (size_t e = 0; e < edits; ++e)
        {
            // About one edit in four goes to the body and the rest to the target, where most of
            // the parsing happens.
            std::string& text = pick(4) == 0 ? body : target;
            // An earlier cut may have emptied the text. Position 0 then keeps pick() from being
            // called with 0 and still suits the insert and the cut.
            const size_t at = text.empty() ? 0 : pick(text.size());
            switch (pick(3))
            {
            case 0: // replace
                if (!text.empty())
                {
                    // The byte drawn may equal the one already there, so a round can send its seed
                    // unchanged.
                    text[at] = alphabet[pick(alphabet.size())];
                }
                break;
            case 1: // insert
                text.insert(at, 1, alphabet[pick(alphabet.size())]);
                break;
            default: // cut
                // Drops everything from `at` on: "/test/" cut at 2 leaves "/t", and a cut at 0
                // leaves nothing.
                text.resize(at);
                break;
            }
        }
        const ServiceResponse answer =
            services.Handle(ServiceRequest{.method = method, .target = target, .body = body});
        // The list is closed: a 500 fails the test, and so do 413 and 429, which the limits set
        // above should never bring about.
        ASSERT_TRUE(answer.status == 200 || answer.status == 400 || answer.status == 403 ||
                    answer.status == 404 || answer.status == 405 || answer.status == 409)
            << answer.status << " for " << target;
        if (answer.status == 200 && answer.contentType.starts_with("application/json"))
        {
            ASSERT_TRUE(ParseJson(answer.body)) << target;
        }
    }
    // The seed that stores a record has a hash of 40 equal letters, so it is expected to store
    // nothing even when the edits leave it whole.
    EXPECT_TRUE(storage.LoadLeaders("Korvid", 1, 10).empty())
        << "no mutation can carry a valid signature";
}

} // namespace
} // namespace bv::server::test
