// The client against a real brickvale-server: what the client sends is what the services
// accept, and what they answer is what the client reads.
#include "OnlineFixture.h"
#include "foundation/RunState.h"

#include "SqliteStorage.h"
#include "engine/SceneManager.h"
#include "foundation/GameName.h"
#include "online/AppTimer.h"
#include "online/RecordItem.h"
#include "online/ServerConnector.h"
#include "progression/Record.h"
#include "progression/User.h"
#include "store/Data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace bv::test
{
namespace
{

// The version in the text agrees with the stored profile version set in SetUp. The non-ASCII name
// shows whether the body reaches the database byte for byte.
constexpr const char* kSnapshot = R"({"AppVersion":"0.1","ProfileVersion":2,"UserName":"Zoë"})";

class ProtocolTest : public LiveServerTest
{
protected:
    void SetUp() override
    {
        // Has to run first, as it provides the profile that the values below are written to.
        LiveServerTest::SetUp();
        // This level comes back in the leader rows, and the version below is the one the upload
        // must carry.
        Data::SetInt(3, User::kLevelKey);
        Data::SetInt(2, User::kProfileVersionKey);
        // The connector asks this function for the body of an upload. Without a source it sends no
        // upload at all.
        RunState::Current().profileUpload.snapshot = [] { return std::string(kSnapshot); };
    }

    void Seed(const std::vector<std::pair<std::string, int64_t>>& players)
    {
        // Writes straight into the database, past the signature checks of the services. The "id-"
        // prefix keeps these rows apart from the test player's own, and level 1 differs from that
        // player's 3.
        for (const auto& [name, score] : players)
            Store().SaveRecord(server::RecordEntry{.gameName = "Korvid",
                                                   .userId = "id-" + name,
                                                   .userName = name,
                                                   .score = score,
                                                   .level = 1});
    }

    /// Submits the Korvid record through Record::Submit and gives the finished request.
    std::shared_ptr<WebRequest> SubmitKorvid(int score)
    {
        (void)ServerConnector::Instance();
        // Submit relies on the records service that creating the connector installs, so the
        // Instance() call above must stay in front.
        Record record(static_cast<int>(GameName::Korvid));
        record.SetRecordValue(score);
        std::shared_ptr<WebRequest> done;
        record.Submit([&](const std::shared_ptr<WebRequest>& request) { done = request; });
        // A fatal ASSERT cannot be used in a function that returns a value. After a timeout the
        // result is therefore null, and callers test for that before using it.
        EXPECT_TRUE(StepUntilAnswered([&] { return done != nullptr; }));
        return done;
    }
};

TEST_F(ProtocolTest, TheUploadIsStoredWithItsVersion)
{
    std::shared_ptr<WebRequest> done;
    ServerConnector::Instance().UpdateProfile([&](const std::shared_ptr<WebRequest>& request)
                                              { done = request; });
    ASSERT_TRUE(StepUntilAnswered([&] { return done != nullptr; }));
    EXPECT_EQ(done->Error(), "");

    const std::optional<server::StoredProfile> stored = Store().LoadProfile(kUserId);
    ASSERT_TRUE(stored.has_value());
    // The upload carries the version from before it, 2. The client raises its own to 3 once the
    // server has accepted.
    EXPECT_EQ(stored->version, 2);
    EXPECT_EQ(stored->body, kSnapshot);
    EXPECT_EQ(User::ProfileVersion(), 3);

    ServerConnector::Instance().DeleteProfileFromServer();
    // Deleting takes no callback, so the only sign that it is over is the profile vanishing from
    // the database.
    ASSERT_TRUE(StepUntilAnswered([this] { return !Store().LoadProfile(kUserId).has_value(); }));
}

TEST_F(ProtocolTest, TheSignedRecordIsRankedAndTheLeaderListReadsIntoRows)
{
    // Nine players with scores 100 apart. The 250 submitted below falls between g with 300 in
    // seventh place and h with 200, so the player must come eighth.
    Seed({{"a", 900},
          {"b", 800},
          {"c", 700},
          {"d", 600},
          {"e", 500},
          {"f", 400},
          {"g", 300},
          {"h", 200},
          {"i", 100}});
    Data::SetString("Zoë Quinn", User::kNameKey);
    const std::shared_ptr<WebRequest> done = SubmitKorvid(250);
    ASSERT_NE(done, nullptr);
    ASSERT_EQ(done->Error(), "") << done->Text();

    const std::optional<std::vector<RecordItem>> rows = RecordItem::ParseList(done->Text());
    ASSERT_TRUE(rows.has_value()) << done->Text();
    // At least the three leaders, the gap and the player's own row.
    ASSERT_GE(rows->size(), 5u);
    EXPECT_EQ((*rows)[0], (RecordItem{.n = "a", .p = 1, .s = 900, .sl = 0, .l = 1}));
    EXPECT_EQ((*rows)[1].p, 2);
    EXPECT_EQ((*rows)[2].p, 3);
    // Places 1 to 3 are followed by a gap because the rows around place 8 do not join on to them.
    EXPECT_TRUE((*rows)[3].IsGap());
    const auto own = std::find_if(rows->begin(), rows->end(),
                                  [](const RecordItem& row) { return row.IsHighlighted(); });
    ASSERT_NE(own, rows->end());
    // The name has a space and a non-ASCII letter, so it matches only if escaping and unescaping
    // it along the way lose nothing.
    EXPECT_EQ(*own, (RecordItem{.n = "Zoë Quinn", .p = 8, .s = 250, .sl = 1, .l = 3}));
    EXPECT_EQ(std::count_if(rows->begin(), rows->end(),
                            [](const RecordItem& row) { return row.IsHighlighted(); }),
              1);
    int lastPlace = 0;
    for (const RecordItem& row : *rows)
    {
        // A gap row has no place of its own and would break the strictly rising order.
        if (row.IsGap())
            continue;
        EXPECT_GT(row.p, lastPlace);
        lastPlace = row.p;
    }
}

TEST_F(ProtocolTest, AnEmptyNameIsRankedAsUnknown)
{
    // The replacement name has to enter the record's signature as well as the query, or the server
    // would not accept the record.
    Data::SetString("", User::kNameKey);
    const std::shared_ptr<WebRequest> done = SubmitKorvid(42);
    ASSERT_NE(done, nullptr);
    ASSERT_EQ(done->Error(), "") << done->Text();
    const std::vector<server::LeaderRow> leaders = Store().LoadLeaders("Korvid", 1, 10);
    ASSERT_EQ(leaders.size(), 1u);
    EXPECT_EQ(leaders[0].userId, Lowered(kUserId)) << "ids are kept in one case";
    EXPECT_EQ(leaders[0].userName, "Unknown");
    EXPECT_EQ(leaders[0].score, 42);
    EXPECT_EQ(leaders[0].level, 3);
}

TEST_F(ProtocolTest, ABlockedPlayersUploadNeverReachesTheServer)
{
    Store().SetBlocked(kUserId, true);
    // The connector moves to this scene by name, and a scene that is not registered cannot become
    // active, so the wait below would run out.
    SceneManager::Register(ServerConnector::kBadProfileScene, 8, [](Scene&) {});
    bool uploaded = false;
    ServerConnector::Instance().UpdateProfile([&](const auto&) { uploaded = true; });
    ASSERT_TRUE(StepUntilAnswered(
        [] { return SceneManager::ActiveScene().Name() == ServerConnector::kBadProfileScene; }));
    // Gives an upload sent by mistake the time to arrive before its absence is checked.
    StepFrames(30);

    EXPECT_FALSE(uploaded);
    EXPECT_FALSE(Store().LoadProfile(kUserId).has_value());
    // Still the value from SetUp, since only an accepted upload raises it.
    EXPECT_EQ(User::ProfileVersion(), 2);
}

TEST_F(ProtocolTest, TheBlockCheckReadsTheServersAnswer)
{
    SceneManager::Register(ServerConnector::kBadProfileScene, 8, [](Scene&) {});
    std::vector<bool> checks;
    const auto collect = [&](bool blocked) { checks.push_back(blocked); };
    ServerConnector::Instance().CheckBlackList(collect);
    // The block may only be set after the first answer is in. Otherwise the first check could
    // already read it and the expected false would be a matter of timing.
    ASSERT_TRUE(StepUntilAnswered([&] { return checks.size() == 1; }));
    Store().SetBlocked(kUserId, true);
    ServerConnector::Instance().CheckBlackList(collect);
    ASSERT_TRUE(StepUntilAnswered([&] { return checks.size() == 2; }));
    EXPECT_EQ(checks, (std::vector<bool>{false, true}));
}

TEST_F(ProtocolTest, ClearingABlockedProfileLiftsTheBlock)
{
    Store().SetBlocked(kUserId, true);
    std::vector<bool> results;
    const auto collect = [&](bool cleared) { results.push_back(cleared); };
    // Salt and pass phrase are arguments of this call. The server signs and encrypts with the same
    // two, so both the request and its answer can be read.
    ServerConnector::Instance().ClearBlockedProfile(kServerSalt, kPassPhrase, collect);
    ASSERT_TRUE(StepUntilAnswered([&] { return results.size() == 1; }));
    // Looks at the database itself, so the callback's true is backed by a block that is really
    // lifted.
    EXPECT_FALSE(Store().IsBlocked(kUserId));
    // Once cleared, there is nothing left to clear.
    ServerConnector::Instance().ClearBlockedProfile(kServerSalt, kPassPhrase, collect);
    ASSERT_TRUE(StepUntilAnswered([&] { return results.size() == 2; }));
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
}

TEST_F(ProtocolTest, TheClockTakesTheServersSignedTime)
{
    (void)AppTimer::Instance();
    ASSERT_TRUE(StepUntilAnswered([] { return AppTimer::IsConnectedToServer(); }));
    // The server's clock stands still at kServerTime, so the expected value does not depend on how
    // long the request took.
    EXPECT_EQ(AppTimer::AppTime(), kServerTime);
}

TEST_F(ProtocolTest, VersionAndConfigurationComeFromWhatWasPublished)
{
    // Published before the requests go out, since each is made only once here and has to find the
    // values in place.
    Store().SetPublished(server::kMinVersionKey, "1.5");
    Store().SetPublished(server::kConfigurationKey, R"({"Version":7})");
    std::vector<std::string> versions;
    std::shared_ptr<WebRequest> configuration;
    ServerConnector::Instance().CheckAppVersion([&](const std::string& text)
                                                { versions.push_back(text); });
    ServerConnector::Instance().GetBalance([&](const std::shared_ptr<WebRequest>& request)
                                           { configuration = request; });
    // The two requests are independent and may finish in either order, so both are waited for.
    ASSERT_TRUE(StepUntilAnswered([&] { return !versions.empty() && configuration; }));
    EXPECT_EQ(versions, std::vector<std::string>{"1.5"});
    EXPECT_EQ(configuration->Error(), "");
    // The text arrives as published, without being parsed and written out again on the way.
    EXPECT_EQ(configuration->Text(), R"({"Version":7})");
}

} // namespace
} // namespace bv::test
