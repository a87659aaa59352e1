#include "OnlineFixture.h"
#include "foundation/RunState.h"

#include "engine/Crypto.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "foundation/GameName.h"
#include "online/ServerConnector.h"
#include "progression/Record.h"
#include "progression/User.h"
#include "store/Data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace bv::test
{
namespace
{

constexpr const char* kSnapshot = R"({"AppVersion":"0.1","UserName":"Zoë","Events":[]})";
constexpr int kLevel = 3;

class ServerConnectorTest : public OnlineTest
{
protected:
    void SetUp() override
    {
        // The base set-up goes first, because it provides the profile and settings that the lines
        // below build on.
        OnlineTest::SetUp();
        Data::SetInt(kLevel, User::kLevelKey);
        // Uploads must carry this version as v=7, and each accepted one raises it by one.
        Data::SetInt(7, User::kProfileVersionKey);
        RunState::Current().profileUpload.snapshot = [this]
        {
            // Counted so that a test can show that a blocked player's snapshot was not even built.
            ++m_snapshotsBuilt;
            return std::string(kSnapshot);
        };
    }

    static ServerConnector& Connector() { return ServerConnector::Instance(); }

    /// Collects the requests handed to callbacks.
    ServerConnector::RequestCallback Collect(std::vector<std::shared_ptr<WebRequest>>& into)
    {
        // Holds a reference to the caller's vector, which must therefore outlive any request still
        // under way.
        return [&into](const std::shared_ptr<WebRequest>& request) { into.push_back(request); };
    }

    static bool LogHas(const std::string& part)
    {
        // Kept in a variable so that begin and end belong to the same list.
        const std::vector<std::string> lines = Log::Recent();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line)
                           { return line.find(part) != std::string::npos; });
    }

    /// The record signature made the independent way, for the name as sent.
    static std::string ExpectedScoreHash(const std::string& game, int score,
                                         const std::string& sentName)
    {
        // The fields are joined without separators and lowered before hashing. Ostrel with 4321
        // and no name gives "ostrel4321player-abc-423unknown", where the last 3 of the digits is
        // the level. The digest is then joined with the salt's digest and hashed again. The name
        // goes in unescaped, unlike in the query.
        const std::string inner = OpensslSha1(
            Lowered(game + std::to_string(score) + kUserId + std::to_string(kLevel) + sentName));
        return OpensslSha1(inner + OpensslSha1(kScoreSalt));
    }

    int m_snapshotsBuilt = 0;
};

TEST_F(ServerConnectorTest, UploadChecksTheBlockThenPutsTheSnapshot)
{
    std::vector<std::shared_ptr<WebRequest>> done;
    bool checkedFirst = false;
    // Replaces the fixture's source. It runs at the moment the connector builds the body, so it
    // can see which requests have been made by then.
    RunState::Current().profileUpload.snapshot = [&]
    {
        const auto checks = Received(Route::CheckBlackList);
        // It is not enough that the check was sent; its answer must be in.
        checkedFirst = checks.size() == 1 && checks[0]->IsDone();
        return std::string(kSnapshot);
    };
    Connector().UpdateProfile(Collect(done));
    ASSERT_TRUE(StepUntil([&] { return !done.empty(); }));

    EXPECT_TRUE(checkedFirst) << "the snapshot is built after the block check";
    const auto uploads = Received(Route::UpdateProfile);
    ASSERT_EQ(uploads.size(), 1u);
    const WebRequest& upload = *uploads[0];
    // The player's first write asks for the secret; the upload is signed with it.
    ASSERT_EQ(Received(Route::Register).size(), 1u);
    EXPECT_EQ(Received(Route::Register)[0]->Url(),
              "http://profile.test/p/index.php?register&userid=Player-ABC-42");
    EXPECT_EQ(Received(Route::Register)[0]->Method(), WebMethod::Post);
    EXPECT_EQ(Data::GetString(ServerConnector::kPlayerSecretKey), kPlayerSecret);
    // The version is the one from before the upload, and the body is part of the signed text. The
    // number is 1 although a block check and a registration came earlier, so neither of those uses
    // one up.
    EXPECT_EQ(upload.Url(),
              ExpectedSignedUrl(
                  "http://profile.test/p/index.php?updateprofile&userid=Player-ABC-42&v=7&trusted=",
                  "PUT", kSnapshot, 1));
    // An empty "trusted" must stay in the address, as the signature covers it.
    EXPECT_NE(upload.Url().find("&trusted=&n=1&sig="), std::string::npos);
    EXPECT_EQ(upload.Method(), WebMethod::Put);
    EXPECT_EQ(upload.ContentType(), "application/octet-stream");
    EXPECT_EQ(Crypto::ToString(upload.RequestBody()), kSnapshot);
    EXPECT_EQ(Connector().UpdateProfileHeaders().at("Content-Type"), "application/octet-stream");

    // Raised from 7 only after the server's OK; the address above still carries 7.
    EXPECT_EQ(User::ProfileVersion(), 8);
    ASSERT_EQ(done.size(), 1u);
    // The callback receives the very request that was sent, not a copy.
    EXPECT_EQ(done[0].get(), uploads[0].get());
}

TEST_F(ServerConnectorTest, AFailedUploadChangesNothingAndCallsNothing)
{
    // One failure is an answer with an error status, the other is no answer at all. Both must be
    // treated alike.
    for (const Answer& failure : {Answer::WithStatus(500, "oops"), Answer::Failed("timed out")})
    {
        SCOPED_TRACE(failure.status);
        AnswerWith(Route::UpdateProfile, failure);
        std::vector<std::shared_ptr<WebRequest>> done;
        // The list of received requests keeps growing over both passes, so only the difference
        // counts.
        const size_t before = Received(Route::UpdateProfile).size();
        Connector().UpdateProfile(Collect(done));
        // A fixed number of frames, since the callback that other tests wait for must not come.
        StepFrames(10);
        EXPECT_EQ(Received(Route::UpdateProfile).size(), before + 1);
        EXPECT_TRUE(done.empty());
        EXPECT_EQ(User::ProfileVersion(), 7);
        EXPECT_TRUE(LogHas("Update Profile Error"));
    }
}

TEST_F(ServerConnectorTest, UploadsInFlightTogetherShareTheVersionAndEachRaisesIt)
{
    std::vector<std::shared_ptr<WebRequest>> done;
    // Both calls are made before a frame runs, so both uploads read version 7. Each success then
    // adds one to the current value, 7 to 8 to 9, rather than writing 7 + 1 twice.
    Connector().UpdateProfile(Collect(done));
    Connector().UpdateProfile(Collect(done));
    ASSERT_TRUE(StepUntil([&] { return done.size() == 2; }));
    for (const auto& upload : Received(Route::UpdateProfile))
        EXPECT_TRUE(upload->Url().find("&v=7&") != std::string::npos) << upload->Url();
    EXPECT_EQ(User::ProfileVersion(), 9);
}

TEST_F(ServerConnectorTest, WithoutASnapshotSourceNothingIsUploaded)
{
    // An empty function is how the program says that there is no snapshot to send.
    RunState::Current().profileUpload.snapshot = nullptr;
    std::vector<std::shared_ptr<WebRequest>> done;
    Connector().UpdateProfile(Collect(done));
    StepFrames(10);
    EXPECT_TRUE(Received(Route::UpdateProfile).empty());
    EXPECT_TRUE(done.empty());
    EXPECT_EQ(User::ProfileVersion(), 7);
}

TEST_F(ServerConnectorTest, RecordQueryCarriesTheEscapedNameAndTheSignature)
{
    // A space becomes "+", and other reserved or non-ASCII bytes become percent codes with capital
    // digits. The "ë" is two bytes in UTF-8, hence "%C3%AB", while the dot stays as it is.
    const struct
    {
        std::string name;
        std::string sent;
    } names[] = {
        {"", "Unknown"},
        {"Ann Lee", "Ann+Lee"},
        {"Zoë & Co.", "Zo%C3%AB+%26+Co."},
        {"a=b?c#d", "a%3Db%3Fc%23d"},
    };
    (void)Connector(); // installs the records service
    Record record(static_cast<int>(GameName::Ostrel));
    record.SetRecordValue(4321);
    for (const auto& n : names)
    {
        SCOPED_TRACE(n.name);
        Data::SetString(n.name, User::kNameKey);
        std::vector<std::shared_ptr<WebRequest>> done;
        record.Submit(Collect(done));
        ASSERT_TRUE(StepUntil([&] { return !done.empty(); }));
        // The record hash is taken over this plain name, while the query carries the escaped form.
        // Hashing n.sent instead would not match for names that needed escaping.
        const std::string sentName = n.name.empty() ? "Unknown" : n.name;
        const std::string url =
            "http://records.test/r/index.php?storerecord=1"
            "&userid=Player-ABC-42&username=" +
            n.sent + "&gamename=Ostrel&hash=" + ExpectedScoreHash("Ostrel", 4321, sentName) +
            "&record=4321&level=3";
        // The number goes up from one pass to the next, so the last one used is read back from
        // Data instead of being assumed.
        EXPECT_EQ(
            done[0]->Url(),
            ExpectedSignedUrl(url, "GET", "", Data::GetInt(ServerConnector::kRequestNumberKey)));
    }
}

TEST_F(ServerConnectorTest, RecordIsReadWhenTheBlockCheckIsOverAndFailuresReachTheCallback)
{
    AnswerWith(Route::StoreRecord, Answer::Failed("Could not connect"));
    int posted = 0;
    EventToken token = Record::PostRecordEvent.Subscribe([&](const Record&) { ++posted; });
    (void)Connector();
    Record record(static_cast<int>(GameName::Korvid));
    record.SetRecordValue(100);
    std::vector<std::shared_ptr<WebRequest>> done;
    record.Submit(Collect(done));
    // The event fires within Submit itself, before a single frame has run and long before the
    // record is sent.
    EXPECT_EQ(posted, 1);
    record.SetRecordValue(250); // a better score comes in while the block check runs
    ASSERT_TRUE(StepUntil([&] { return !done.empty(); }));
    // The handler refers to a local variable, so it must be removed before the test ends.
    Record::PostRecordEvent.Unsubscribe(token);

    const auto checks = Received(Route::CheckBlackList);
    const auto records = Received(Route::StoreRecord);
    ASSERT_EQ(checks.size(), 1u);
    ASSERT_EQ(records.size(), 1u);
    // The block check goes out without a number or signature.
    EXPECT_EQ(checks[0]->Url(), "http://records.test/r/?chkblck&userid=Player-ABC-42");
    // Hash and record must both show 250. Had the score been read when Submit was called, both
    // would show 100.
    EXPECT_TRUE(records[0]->Url().find("&hash=" + ExpectedScoreHash("Korvid", 250, "Unknown") +
                                       "&record=250&") != std::string::npos)
        << records[0]->Url();
    // A failed record still reaches its callback, with the error on the request. A failed profile
    // upload does not.
    EXPECT_EQ(done[0]->Error(), "Could not connect");
}

TEST_F(ServerConnectorTest, ABlockedPlayerNeverUploadsAndIsSentToTheBlockedScene)
{
    AnswerWith(Route::CheckBlackList, Answer::Ok(m_yes));
    bool badProfileBuilt = false;
    // Registered so that the move to the scene really happens and can be seen in the active scene
    // below.
    SceneManager::Register(ServerConnector::kBadProfileScene, 8,
                           [&](Scene&) { badProfileBuilt = true; });
    int dialogsClosed = 0;
    RunState::Current().dialogs.closeAll = [&] { ++dialogsClosed; };
    int badProfileEvents = 0;
    EventToken token = ServerConnector::BadProfileEvent.Subscribe([&] { ++badProfileEvents; });

    std::vector<std::shared_ptr<WebRequest>> uploads;
    std::vector<std::shared_ptr<WebRequest>> records;
    Connector().UpdateProfile(Collect(uploads));
    // Started before the first check is answered, so that two checks are under way together.
    Connector().StoreRecord(Record(static_cast<int>(GameName::Zibba)), Collect(records));
    StepFrames(30);
    ServerConnector::BadProfileEvent.Unsubscribe(token);

    // Both checks were sent, yet the counts below show the blocked player being handled once.
    EXPECT_EQ(Received(Route::CheckBlackList).size(), 2u);
    EXPECT_TRUE(Received(Route::UpdateProfile).empty());
    EXPECT_TRUE(Received(Route::StoreRecord).empty());
    EXPECT_EQ(m_snapshotsBuilt, 0);
    EXPECT_TRUE(uploads.empty());
    EXPECT_TRUE(records.empty());
    EXPECT_EQ(User::ProfileVersion(), 7);
    // The first check that says so stops the other request's check too.
    EXPECT_EQ(dialogsClosed, 1);
    EXPECT_EQ(badProfileEvents, 1);
    EXPECT_TRUE(badProfileBuilt);
    EXPECT_EQ(SceneManager::ActiveScene().Name(), ServerConnector::kBadProfileScene);
    // The connector must survive the change of scene.
    EXPECT_TRUE(ServerConnector::HasInstance());
}

TEST_F(ServerConnectorTest, BlockCheckAnswers)
{
    // The callback runs only when the request succeeded and its text could be decrypted. With
    // status 500 even a valid "1" is ignored. The text cut to 12 Base64 characters holds 9 bytes,
    // less than one 16-byte AES block.
    const struct
    {
        const char* what;
        Answer answer;
        std::vector<bool> callbacks;
    } cases[] = {
        {"not blocked", Answer::Ok(m_no), {false}},
        {"longer text starting with 0", Answer::Ok(OpensslEncryptAnswer("0 and more")), {false}},
        {"no answer", Answer::Failed("Could not resolve host"), {}},
        {"error status", Answer::WithStatus(500, m_yes), {}},
        {"empty", Answer::Ok(""), {}},
        {"not base64", Answer::Ok("<html>blocked</html>"), {}},
        {"cut short", Answer::Ok(m_yes.substr(0, 12)), {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        AnswerWith(Route::CheckBlackList, c.answer);
        std::vector<bool> callbacks;
        std::vector<std::shared_ptr<WebRequest>> uploads;
        Connector().CheckBlackList([&](bool blocked) { callbacks.push_back(blocked); });
        // UpdateProfile makes a check of its own and gets the same answer, so one pass covers both
        // the callback and the effect on an upload.
        Connector().UpdateProfile(Collect(uploads));
        StepFrames(10);
        EXPECT_EQ(callbacks, c.callbacks);
        // Whatever the answer, the player counts as not blocked and the upload goes out.
        EXPECT_EQ(uploads.size(), 1u);
    }
    EXPECT_NE(SceneManager::ActiveScene().Name(), ServerConnector::kBadProfileScene);
}

TEST_F(ServerConnectorTest, BlockCheckWithoutCallbackStillBlocks)
{
    AnswerWith(Route::CheckBlackList, Answer::Ok(m_yes));
    int badProfileEvents = 0;
    EventToken token = ServerConnector::BadProfileEvent.Subscribe([&] { ++badProfileEvents; });
    std::vector<bool> callbacks;
    Connector().CheckBlackList([&](bool blocked) { callbacks.push_back(blocked); });
    // Without a callback the check still has to run cleanly next to the one above; the two
    // together may raise only one event.
    Connector().CheckBlackList();
    StepFrames(10);
    ServerConnector::BadProfileEvent.Unsubscribe(token);
    EXPECT_EQ(callbacks, std::vector<bool>{true});
    EXPECT_EQ(badProfileEvents, 1);
    // The scene is deliberately not registered here, so the attempt to move there ends in this log
    // line.
    EXPECT_TRUE(LogHas("Scene 'BadProfile' is not registered"));
}

TEST_F(ServerConnectorTest, DeletingTheProfileOnlyLogs)
{
    Connector().DeleteProfileFromServer();
    StepFrames(5);
    AnswerWith(Route::DeleteProfile, Answer::WithStatus(500, ""));
    Connector().DeleteProfileFromServer();
    StepFrames(5);

    const auto deletions = Received(Route::DeleteProfile);
    ASSERT_EQ(deletions.size(), 2u);
    // A deletion has no body, so the signed text ends after the query. It takes number 1 as the
    // first signed request of this profile.
    EXPECT_EQ(
        deletions[0]->Url(),
        ExpectedSignedUrl("http://profile.test/p/index.php?deleteprofile&userid=Player-ABC-42",
                          "DELETE", "", 1));
    EXPECT_EQ(deletions[0]->Method(), WebMethod::Delete);
    EXPECT_TRUE(deletions[1]->Url().find("&n=2&sig=") != std::string::npos)
        << "each signed request has a number of its own";
    // Deleting, unlike uploading, does not ask about a block first.
    EXPECT_TRUE(Received(Route::CheckBlackList).empty());
    EXPECT_TRUE(LogHas("Profile has been deleted from server!"));
    // The answer had a status but no text; "HTTP 500" is what the fixture's handler put in its
    // place.
    EXPECT_TRUE(LogHas("Delete Profile Error: HTTP 500"));
}

TEST_F(ServerConnectorTest, VersionCheckHandsOverTheTextOnlyOnSuccess)
{
    std::vector<std::string> texts;
    AnswerWith(Route::MinVersion, Answer::Ok("1.5"));
    Connector().CheckAppVersion([&](const std::string& text) { texts.push_back(text); });
    StepFrames(5);
    AnswerWith(Route::MinVersion, Answer::Failed("Could not connect"));
    Connector().CheckAppVersion([&](const std::string& text) { texts.push_back(text); });
    StepFrames(5);

    // One entry for two calls: the failed one did not run its callback, not even with an empty
    // text.
    EXPECT_EQ(texts, std::vector<std::string>{"1.5"});
    for (const auto& request : Received(Route::MinVersion))
        EXPECT_EQ(request->Url(), "http://balance.test/b/minappandroidversion.html");
}

TEST_F(ServerConnectorTest, ConfigurationComesFromTheTestFolderInDebugBuilds)
{
    for (const bool debug : {false, true})
    {
        SCOPED_TRACE(debug);
        OnlineSettings settings = FakeSettings();
        settings.isDebugBuild = debug;
        // Set again on each pass, so the second must use the new address although the first has
        // already made requests.
        OnlineSettings::Set(settings);
        std::vector<std::shared_ptr<WebRequest>> done;
        Connector().GetBalance(Collect(done));
        std::vector<std::string> texts;
        Connector().CheckAppVersion([&](const std::string& text) { texts.push_back(text); });
        ASSERT_TRUE(StepUntil([&] { return !done.empty() && !texts.empty(); }));
        EXPECT_EQ(done[0]->Url(), debug ? "http://balance.test/b/test/" : "http://balance.test/b/");
        // A failed download still reaches the callback.
        EXPECT_EQ(done[0]->Error(), "HTTP 404");
        // The version file has the same address in both passes; the debug flag does not move it.
        EXPECT_EQ(Received(Route::MinVersion).back()->Url(),
                  "http://balance.test/b/minappandroidversion.html");
    }
}

TEST_F(ServerConnectorTest, ClearingIsSignedWithTheGivenSaltAndReadWithTheGivenPassPhrase)
{
    // Both differ from the values in FakeSettings, so a connector that used its settings instead
    // of the arguments would fail here.
    const std::string salt = "1111111111222222222233333333334444444444";
    const std::string passPhrase = "another-phrase";
    // Unlike the block check, each of these answers reaches the callback, and whatever is not a
    // readable "1" counts as not cleared. The third case is a "1" encrypted with the settings'
    // pass phrase, which the given phrase cannot open.
    const struct
    {
        const char* what;
        Answer answer;
        bool cleared;
    } cases[] = {
        {"yes", Answer::Ok(OpensslEncryptAnswer("1", passPhrase)), true},
        {"no", Answer::Ok(OpensslEncryptAnswer("0", passPhrase)), false},
        {"yes for another pass phrase", Answer::Ok(m_yes), false},
        {"not base64", Answer::Ok("1"), false},
        {"refused", Answer::WithStatus(403, ""), false},
    };
    // The salt's digest comes first and the identifier is lowered before hashing, although the
    // address carries it with its capitals.
    const std::string hash = OpensslSha1(OpensslSha1(salt) + OpensslSha1(Lowered(kUserId)));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        AnswerWith(Route::ClearProfile, c.answer);
        std::vector<bool> results;
        Connector().ClearBlockedProfile(salt, passPhrase,
                                        [&](bool cleared) { results.push_back(cleared); });
        ASSERT_TRUE(StepUntil([&] { return !results.empty(); }));
        EXPECT_EQ(results, std::vector<bool>{c.cleared});
        EXPECT_EQ(Received(Route::ClearProfile).back()->Url(),
                  "http://records.test/r/index.php?clearprofile&userid=Player-ABC-42&hash=" + hash);
    }
}

TEST_F(ServerConnectorTest, AnIdentifierCannotAddQueryParameters)
{
    // Unescaped, this identifier would end at "odd" and add a parameter v=99. As "odd%26v%3D99+id"
    // it stays one value.
    Data::SetString("odd&v=99 id", User::kIdKey);
    Connector().DeleteProfileFromServer();
    StepFrames(3);
    ASSERT_EQ(Received(Route::DeleteProfile).size(), 1u);
    // Compared only up to "&sig=", as the escaping in front of it is what matters here.
    EXPECT_TRUE(Received(Route::DeleteProfile)[0]->Url().starts_with(
        "http://profile.test/p/index.php?deleteprofile&userid=odd%26v%3D99+id&n=1&sig="));
}

} // namespace
} // namespace bv::test
