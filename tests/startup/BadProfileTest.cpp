// A blocked player: start-up ends in "BadProfile", whose OK clears the profile on the
// server and starts the game again as a new installation, or stays when it cannot.
#include "StartUpFixture.h"

#include "engine/GameObject.h"
#include "online/ServerConnector.h"
#include "progression/User.h"
#include "services/SceneLoader.h"
#include "startup/DldBadProfile.h"
#include "store/Data.h"

#include <gtest/gtest.h>

#include <string>

namespace bv::test
{
namespace
{

// Answers the black-list question with yes during a launch, then checks which scene is active,
// which requests arrived and whether stored data survived. ReachBadProfile leaves a marker in Data
// before the launch, so its presence afterwards tells whether the data on the device was cleared.
// Each answer has to be set before the step that makes the game ask for it: the black-list one
// before Launch, the clearing one before the click on OK.
constexpr const char* kBadProfile = ServerConnector::kBadProfileScene;
constexpr const char* kMarkerKey = "BadProfileTestMarker";

DldBadProfile* FindDialog()
{
    const Ref<GameObject> object = GameObject::Find("DldBadProfile");
    return object ? object->GetComponent<DldBadProfile>() : nullptr;
}

class BadProfileTest : public StartUpTest
{
protected:
    void ReachBadProfile()
    {
        User::SetAcceptNewTerms(true);
        Data::SetInt(7, kMarkerKey);
        AnswerWith(Route::CheckBlackList, Answer::Ok(m_yes));
        Launch();
        ASSERT_TRUE(StepUntilScene(kBadProfile));
        StepFrames(1);
        ASSERT_NE(FindDialog(), nullptr);
        ASSERT_TRUE(FindDialog()->IsOpened());
    }
};

TEST_F(BadProfileTest, ABlockedPlayerNeverReachesTheMenu)
{
    ReachBadProfile();
    EXPECT_EQ(ReceivedCount(Route::Balance), 0u);
    EXPECT_FALSE(SceneAppearsWithin(SceneLoader::kMainMenuScene, 300));
    EXPECT_EQ(ActiveSceneName(), kBadProfile);
}

TEST_F(BadProfileTest, AClearedProfileStartsAgainAsANewInstallation)
{
    ReachBadProfile();
    AnswerWith(Route::ClearProfile, Answer::Ok(EncryptedAnswer("1 cleared")));
    // Replaces the yes set by ReachBadProfile before the click, because the restarted start-up has
    // to be let through to the menu.
    AnswerWith(Route::CheckBlackList, Answer::Ok(m_no));
    Click("btn_ok");
    ASSERT_TRUE(StepUntilScene(SceneLoader::kStartUpScene));
    EXPECT_FALSE(Data::ContainsKey(kMarkerKey));
    // Fatal on a mismatch, because the next line takes front() of the received addresses and needs
    // at least one.
    ASSERT_EQ(ReceivedCount(Route::ClearProfile), 1u);
    EXPECT_NE(ReceivedUrls(Route::ClearProfile).front().find("&hash="), std::string::npos);
    // A new installation is asked about the terms again, and goes on to the menu.
    ASSERT_TRUE(StepUntilScene(SceneLoader::kMainMenuScene));
    EXPECT_EQ(ReceivedCount(Route::Terms), 1u);
}

TEST_F(BadProfileTest, AFailedClearingStaysOnTheDialog)
{
    const Answer answers[] = {Answer::Ok(m_no), Answer::Failed("Operation timed out"),
                              Answer::WithStatus(500, ""), Answer::Ok("not an answer")};
    for (const Answer& answer : answers)
    {
        SCOPED_TRACE("answer '" + answer.body + "' error '" + answer.error + "'");
        // Requests add up over the loop, so each pass compares with its own starting count: from 0
        // the first pass expects 1, the second 2.
        const size_t before = ReceivedCount(Route::ClearProfile);
        ReachBadProfile();
        AnswerWith(Route::ClearProfile, answer);
        Click("btn_ok");
        StepFrames(120);
        Click("btn_ok"); // sent once per visit
        StepFrames(120);
        EXPECT_EQ(ActiveSceneName(), kBadProfile);
        EXPECT_TRUE(FindDialog()->IsOpened());
        EXPECT_TRUE(Data::ContainsKey(kMarkerKey));
        // Two clicks and one request: this fails both when the second click sends again and when
        // the first sends nothing.
        EXPECT_EQ(ReceivedCount(Route::ClearProfile), before + 1);
    }
}

} // namespace
} // namespace bv::test
