// A configuration download that ends while a game runs: the game keeps the records it
// started with, and the new document is read at the next scene load.
#include "core/GameController.h"
#include "core/UseRollbackBtn.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/WebRequest.h"
#include "foundation/GameName.h"
#include "games/common/GameSceneFixture.h"
#include "online/AnswerLimits.h"
#include "online/ServerConnector.h"
#include "progression/Balance.h"
#include "progression/Feature.h"
#include "progression/User.h"
#include "scenes/KorvidScene.h"
#include "startup/StartGame.h"

#include <memory>
#include <string>

namespace bv::test
{
namespace
{

constexpr int kKorvid = static_cast<int>(GameName::Korvid);

/// The shipped document with Korvid's roll-back values replaced: the download differs in a
/// record the running game reads.
std::string DownloadWithRollBackValues(const std::vector<int>& values)
{
    Json document = Json::parse(Balance::LoadShippedText());
    document["Features"]["Korvid"]["RollBack"]["values"] = values;
    return document.dump();
}

class BalanceDuringGameTest : public GameSceneTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        Balance::SetDataDirectory({}); // the download kept in memory for the run
        (void)User::Instance();
        Feature* rollBack = Balance::Instance().FindFeature(kKorvid, "RollBack");
        ASSERT_NE(rollBack, nullptr);
        rollBack->SetLevel(2);
        RegisterKorvidScene();
        StartScene("Korvid", [] { return IsGameReady() && IsBoardStill(); });
    }

    /// Runs the real download, answered with `text`, and lets its callback run.
    void Download(const std::string& text)
    {
        auto transport = std::make_shared<MemoryWebTransport>(
            [text](const WebRequest&) { return MemoryWebTransport::Answer::Ok(text); });
        WebRequest::SetTransport(transport);
        const RoutineHandle download =
            ServerConnector::Instance().GetBalance(&StartGame::InitBalanceCallback);
        for (int frame = 0; frame < 10 && download.IsRunning(); ++frame)
            StepFrames(1);
        ASSERT_FALSE(download.IsRunning());
    }

    static UseRollbackBtn& RollbackButton()
    {
        return *GameObject::Find("btn_rollBack")->GetComponent<UseRollbackBtn>();
    }
};

TEST_F(BalanceDuringGameTest, TheRunningGameKeepsItsFeaturesAndTheDownloadCountsAtTheNextLoad)
{
    ASSERT_EQ(RollbackButton().FeatureCounter, 2);

    Download(DownloadWithRollBackValues({5, 6}));
    ASSERT_TRUE(Balance::HasStoredCopy());

    // The press reads the game's feature: under the address sanitizer a dangling one fails
    // here.
    RollbackButton().UseFeature();
    const Feature* inGame = GameController::instance->Features->Find("RollBack");
    ASSERT_NE(inGame, nullptr);
    EXPECT_EQ(inGame->CurrentValue(), 2);
    EXPECT_TRUE(Balance::IsReinitialisePending());

    SceneManager::LoadScene("Korvid");
    StepFrames(2);
    EXPECT_FALSE(Balance::IsReinitialisePending());
    const Feature* read = Balance::Instance().FindFeature(kKorvid, "RollBack");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->CurrentValue(), 6);
    ASSERT_TRUE(GameController::instance.IsValid());
    EXPECT_EQ(GameController::instance->Features->Find("RollBack")->CurrentValue(), 6);
}

// An answer past the configuration's limit is a failed download: logged, nothing stored.
TEST_F(BalanceDuringGameTest, AConfigurationPastItsLimitIsAFailedDownload)
{
    Log::Clear();
    Download(std::string(AnswerLimits::kConfiguration + 1, '['));
    EXPECT_FALSE(Balance::HasStoredCopy());
    bool logged = false;
    for (const std::string& line : Log::Recent())
        logged =
            logged || line.find("Balance download: Error - Answer too large") != std::string::npos;
    EXPECT_TRUE(logged);
}

} // namespace
} // namespace bv::test
