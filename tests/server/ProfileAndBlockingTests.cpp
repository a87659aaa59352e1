// Profile upload and deletion, the block check and the clearing of a blocked profile.
#include "ServerFixture.h"

#include "Signatures.h"

namespace bv::server::test
{
namespace
{

// Sends profile, block-check and clearing requests to the test server and compares the answers
// with the state read straight from the store. Blocks are set through the store, since no request
// here sets one. Block and clearing answers are encrypted and are read with an OpenSSL-based
// helper, and the client's hashes are likewise computed apart from the server's Signatures, so
// both sides must agree. The last test compares Signatures with those independent results
// directly.
std::string UploadTarget(const std::string& userId, int64_t version)
{
    return "/index.php?updateprofile&userid=" + userId + "&v=" + std::to_string(version) +
           "&trusted=";
}

std::string ClearTarget(const std::string& userId, const std::string& hash)
{
    return "/index.php?clearprofile&userid=" + userId + "&hash=" + hash;
}

// Salt and id are hashed separately and the two digests, joined as text, are hashed again. The id
// is part of it, so a hash made for one player does not clear another.
std::string ClientClearingHash(const std::string& userId)
{
    return ClientSha1(ClientSha1(kServerSalt) + ClientSha1(userId));
}

// Escaped quotes and Cyrillic letters make changes visible: a server that parsed the snapshot and
// wrote it out again could alter the escapes or the order of members. The adjacent raw literals
// join into one text.
constexpr const char* kSnapshot =
    R"({"AppVersion":"0.1","OS":"Linux","ProfileVersion":3,"UserName":"Мария \"M\"",)"
    R"("CurrLvl":4,"XP":120,"Gold":50,"Gems":2,"SlotsCount":1,"Games":[],"ActiveTasks":[],)"
    R"("RecordsValues":[{"gameID":1,"value":900}],"AchievementsValues":[],)"
    R"("FeaturesValues":[],"TimerTasks":[],"tutorials":[],"Events":[]})";

using ProfileTest = ServerTest;

// The stored version comes with the body and is replaced together with it; only the latest
// snapshot is kept.
TEST_F(ProfileTest, UploadKeepsTheSnapshotByteForByteWithItsVersion)
{
    const auto first = Put(UploadTarget("dev-1", 3), kSnapshot);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 200);
    std::optional<StoredProfile> stored = Store().LoadProfile("dev-1");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->version, 3);
    EXPECT_EQ(stored->body, kSnapshot);
    // The time of receipt comes from the server's clock, which the fixture fixes at kServerTime,
    // not from the request.
    EXPECT_EQ(stored->receivedAt, kServerTime);

    ASSERT_EQ(Put(UploadTarget("dev-1", 4), R"({"ProfileVersion":4})")->status, 200);
    stored = Store().LoadProfile("dev-1");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->version, 4);
    EXPECT_EQ(stored->body, R"({"ProfileVersion":4})");
    EXPECT_FALSE(Store().LoadProfile("dev-2")) << "profiles are kept per player";
}

// Deletion can be repeated, so a client that lost the answer may simply send it again.
TEST_F(ProfileTest, DeletionRemovesOnlyThatPlayersProfile)
{
    ASSERT_EQ(Put(UploadTarget("dev-1", 1), kSnapshot)->status, 200);
    ASSERT_EQ(Put(UploadTarget("dev-2", 1), kSnapshot)->status, 200);
    const auto deleted = Delete("/index.php?deleteprofile&userid=dev-1");
    ASSERT_TRUE(deleted);
    EXPECT_EQ(deleted->status, 200);
    EXPECT_FALSE(Store().LoadProfile("dev-1"));
    EXPECT_TRUE(Store().LoadProfile("dev-2"));
    EXPECT_EQ(Delete("/index.php?deleteprofile&userid=dev-1")->status, 200)
        << "deleting again is not a failure";
}

TEST_F(ProfileTest, BlockedPlayerCannotUpload)
{
    // The block needs no profile or record to exist first; it is kept for the id alone.
    Store().SetBlocked("dev-1", true);
    const auto result = Put(UploadTarget("dev-1", 1), kSnapshot);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 403);
    EXPECT_FALSE(Store().LoadProfile("dev-1"));
}

using BlockingTest = ServerTest;

// An id the server has never seen is answered like an unblocked one, with "0" and status 200. The
// check looks at the current state each time, so lifting the block shows at once.
TEST_F(BlockingTest, BlockCheckAnswersEncryptedYesOrNo)
{
    const auto unknown = Get("/?chkblck&userid=dev-1");
    ASSERT_TRUE(unknown);
    ASSERT_EQ(unknown->status, 200);
    EXPECT_EQ(OpensslDecryptAnswer(unknown->body), "0");

    Store().SetBlocked("dev-1", true);
    const auto blocked = Get("/?chkblck&userid=dev-1");
    ASSERT_TRUE(blocked);
    EXPECT_EQ(OpensslDecryptAnswer(blocked->body), "1");
    EXPECT_EQ(OpensslDecryptAnswer(Get("/?chkblck&userid=dev-2")->body), "0");

    Store().SetBlocked("dev-1", false);
    EXPECT_EQ(OpensslDecryptAnswer(Get("/?chkblck&userid=dev-1")->body), "0");
}

TEST_F(BlockingTest, ClearingWipesABlockedPlayerAndLiftsTheBlock)
{
    // Everything is stored before the block is set, because a blocked player's uploads and records
    // are refused with 403.
    ASSERT_EQ(Put(UploadTarget("dev-1", 5), kSnapshot)->status, 200);
    ASSERT_EQ(Get(SignedStoreRecordTarget("dev-1", "me", "Korvid", 300, 2))->status, 200);
    ASSERT_EQ(Get(SignedStoreRecordTarget("dev-1", "me", "Ostrel", 100, 2))->status, 200);
    ASSERT_EQ(Get(SignedStoreRecordTarget("dev-2", "other", "Korvid", 200, 2))->status, 200);
    Store().SetBlocked("dev-1", true);

    // The hash is well formed but belongs to dev-2, so it must neither clear dev-1 nor lift the
    // block.
    const auto wrong = Get(ClearTarget("dev-1", ClientClearingHash("dev-2")));
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->status, 403);
    EXPECT_TRUE(Store().IsBlocked("dev-1"));
    EXPECT_TRUE(Store().LoadProfile("dev-1"));

    const auto cleared = Get(ClearTarget("dev-1", ClientClearingHash("dev-1")));
    ASSERT_TRUE(cleared);
    ASSERT_EQ(cleared->status, 200);
    EXPECT_EQ(OpensslDecryptAnswer(cleared->body), "1");
    // Clearing removes the profile, the records in both games and the block itself, while the
    // record of dev-2 in a shared game stays.
    EXPECT_EQ(OpensslDecryptAnswer(Get("/?chkblck&userid=dev-1")->body), "0");
    EXPECT_FALSE(Store().LoadProfile("dev-1"));
    EXPECT_TRUE(Store().LoadLeaders("Ostrel", 1, 10).empty());
    const std::vector<LeaderRow> korvid = Store().LoadLeaders("Korvid", 1, 10);
    ASSERT_EQ(korvid.size(), 1u);
    EXPECT_EQ(korvid[0].userId, "dev-2");
}

// A right hash is not enough: without a block the answer is still 200, but its content is "0" and
// the profile is kept. The hash depends on nothing but salt and id, so it stays valid and could
// otherwise wipe a player at any time.
TEST_F(BlockingTest, ClearingAPlayerWhoIsNotBlockedChangesNothing)
{
    ASSERT_EQ(Put(UploadTarget("dev-1", 5), kSnapshot)->status, 200);
    const auto answer = Get(ClearTarget("dev-1", ClientClearingHash("dev-1")));
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 200);
    EXPECT_EQ(OpensslDecryptAnswer(answer->body), "0");
    EXPECT_TRUE(Store().LoadProfile("dev-1"));
}

TEST(SignaturesTest, MatchOpensslVectors)
{
    // Sha1 puts its input in lower case first, hence the differing spellings on the two sides.
    EXPECT_EQ(Signatures::Sha1("Hello World"), OpensslSha1("hello world"));
    EXPECT_EQ(Signatures::Clearing("Dev-1", kServerSalt), ClientClearingHash("dev-1"));
    // The id is given in capitals and small letters here and in small letters to the client's
    // version; the hash must come out the same.
    EXPECT_EQ(Signatures::Record("Korvid", 1234, "Dev-1", 7, "Ann", kScoreSalt),
              ClientRecordHash("Korvid", 1234, "dev-1", 7, "Ann"));
    EXPECT_EQ(Signatures::PlayerSecret("dev-1", kPlayerKey), ClientPlayerSecret("dev-1"));
    // The signed message is method, query and body, joined by line feeds and keyed with the
    // player's secret. A change in any of the three changes the result.
    EXPECT_EQ(Signatures::Request("s3cret", "PUT", "a=1&n=2", "{}"),
              OpensslHmacSha256("s3cret", "PUT\na=1&n=2\n{}"));
    // Hex digits match in either case, but a differing last digit or a shorter text does not, so a
    // mere beginning of the signature is not enough.
    EXPECT_TRUE(Signatures::Matches("ABCDEF", "abcdef"));
    EXPECT_FALSE(Signatures::Matches("abcdee", "abcdef"));
    EXPECT_FALSE(Signatures::Matches("abcde", "abcdef"));
}

} // namespace
} // namespace bv::server::test
