// The achievements dialog through the real menu: the order of a game's achievements, a row's
// faces, collecting a stage's gems with their flight, and the closing callback.
#include "MenuFixture.h"

#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "hud/FlyObjectsEffect.h"
#include "menus/AchievementUIElement.h"
#include "menus/DlgAchievements.h"
#include "menus/MainMenuDialogs.h"
#include "menus/SliderPoolController.h"
#include "progression/AchievementRules.h"
#include "progression/Balance.h"
#include "progression/GameOperations.h"
#include "progression/User.h"
#include "services/Localization.h"
#include "services/ResourcesLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bv::test
{
namespace
{

// Checks the achievements dialog in a running menu against the stored progress, the collected
// stages and the gem balance. The fixture enters the menu and keeps game 1 with its achievements.
// Tests on achievements write their state through AchievementRules first and open the dialog
// afterwards, so the list is built from that state. The rows' widgets are then read directly,
// found by item index, while buttons are pressed by name through the menu.
class AchievementsDialogTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        EnterMenu();
        m_game = *Balance::Instance().FindGame(1);
        m_achievements = GetAchievements(m_game);
        // Index 5 is the highest one used without a size check, so six achievements are the least
        // these tests can work with.
        ASSERT_GE(m_achievements.size(), 6u);
    }

    // Goes through the live menu instance, so it may be called only after EnterMenu.
    static DlgAchievements& Dialog() { return *MainMenuDialogs::instance->Achievements(); }

    void Open()
    {
        // The callback adds to m_closed, so the count runs on over several openings within one
        // test.
        Dialog().OpenDlg(m_game, [this] { ++m_closed; });
        ASSERT_TRUE(StepUntilOpened("DlgAchievements"));
    }

    /// The row showing item `index` of the list.
    static AchievementUIElement& Row(int index)
    {
        // Rows are matched by their ItemIndex, not by their position among the content's children.
        // An element that is inactive, itself or through a parent, is passed over even when its
        // index matches.
        for (const Ref<SliderElemet>& ref : Dialog().m_sliderContoller->m_contentChilds)
            if (ref->ItemIndex == index && ref->gameObject().ActiveInHierarchy())
                return dynamic_cast<AchievementUIElement&>(*ref);
        // A reference cannot be null, so a missing row is reported by an exception, which
        // GoogleTest records as a failure of the test.
        throw std::runtime_error("no row shows item " + std::to_string(index));
    }

    static bool Shown(const Ref<Text>& text) { return text->gameObject().ActiveInHierarchy(); }

    static int EnabledStars(const AchievementUIElement& row)
    {
        // A star counts when it is switched on itself and carries the enabled sprite; one with
        // another sprite adds 0. ActiveSelf ignores hidden parents.
        int count = 0;
        for (const Ref<Image>& star : row.m_stars)
            count += star->gameObject().ActiveSelf() && star->sprite == row.m_starEnabled ? 1 : 0;
        return count;
    }

    Game m_game;
    // In the order of the configuration, which the order test takes as its reference.
    std::vector<Achievement> m_achievements;
    int m_closed = 0;
};

TEST_F(AchievementsDialogTest, ReachedStagesComeFirstEachGroupInItsOrder)
{
    // The fourth and the sixth have reached their first stage; the second has collected it
    // and is on its way to the next.
    AchievementRules::SetProgress(m_achievements[3], m_achievements[3].achValues[0]);
    // One above the threshold, so that reaching a stage is tested as "at least" and not as
    // "exactly".
    AchievementRules::SetProgress(m_achievements[5], m_achievements[5].achValues[0] + 1);
    AchievementRules::SetProgress(m_achievements[1], m_achievements[1].achValues[0]);
    // With level 1 collected, the stage under way is index 1. Progress still equals achValues[0],
    // short of achValues[1], so this one belongs to the second group.
    AchievementRules::SetAwardedLvl(m_achievements[1], 1);
    Open();
    std::vector<int> order;
    for (const Achievement& ach : Dialog().AchievementList())
        order.push_back(ach.id);
    // With eight achievements the expected indices are 3, 5, 0, 1, 2, 4, 6, 7; with six the last
    // two drop out. A ninth achievement would need its index added to the loop below.
    std::vector<int> expected{m_achievements[3].id, m_achievements[5].id};
    for (const int i : {0, 1, 2, 4, 6, 7})
        if (i < static_cast<int>(m_achievements.size()))
            expected.push_back(m_achievements[i].id);
    EXPECT_EQ(order, expected);

    // Faces: a reached stage offers its gems; a stage under way shows its progress.
    const AchievementUIElement& reached = Row(0);
    EXPECT_TRUE(reached.m_getAward_b->gameObject().ActiveInHierarchy());
    EXPECT_FALSE(reached.m_progressBar->gameObject().ActiveInHierarchy());
    EXPECT_EQ(reached.m_awardText->text, std::to_string(m_achievements[3].awardGems[0]));
    EXPECT_FALSE(Shown(reached.m_completeText));
    // Items 3 and 5 take rows 0 and 1, item 0 takes row 2, and item 1 therefore lands in row 3.
    const AchievementUIElement& running = Row(3); // the second of the configuration
    EXPECT_EQ(running.Shown()->id, m_achievements[1].id);
    EXPECT_FALSE(running.m_getAward_b->gameObject().ActiveInHierarchy());
    EXPECT_TRUE(running.m_progressBar->gameObject().ActiveInHierarchy());
    EXPECT_EQ(running.m_progresText->text, std::to_string(m_achievements[1].achValues[0]) + " / " +
                                               std::to_string(m_achievements[1].achValues[1]));
    EXPECT_EQ(running.m_description->text,
              Localization::GetRightTranslateWithFormat(m_achievements[1].nameKey,
                                                        m_achievements[1].achValues[1]));
    EXPECT_EQ(EnabledStars(running), 1);
    EXPECT_EQ(running.m_starDisabled,
              ResourcesLoader::GetSprite(ResourcesLoader::kUnactiveStar, 1));
}

TEST_F(AchievementsDialogTest, CollectingFliesTheGemsPaysOnceAndShowsTheNextStage)
{
    const Achievement& ach = m_achievements[2];
    AchievementRules::SetProgress(ach, ach.achValues[0]);
    Open();
    // The reference is kept across the press: the same element has to be refilled in place for the
    // later checks to hold.
    AchievementUIElement& row = Row(0);
    ASSERT_EQ(row.Shown()->id, ach.id);
    int flights = 0;
    // The counter is declared before its subscription, so it outlives the handler that refers to
    // it.
    ScopedSubscription onFly{EventManager::FlyObjectEvent, [&flights] { ++flights; }};
    int pressed = 0;
    ScopedSubscription onPress{EventManager::GetAchievementBtnDownEvent,
                               [&pressed](const Achievement&, bool) { ++pressed; }};
    const int gems = User::Gems();

    Click("GetAward_b");
    EXPECT_EQ(User::Gems(), gems + ach.awardGems[0]);
    EXPECT_EQ(flights, 1);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(AchievementRules::GetAwardedLvl(ach), 1);
    ASSERT_NE(FlyObjectsEffect::Instance.Get(), nullptr);
    StepFrames(5);
    // Flying gems are children of the effect's transform, so they are counted after a few frames,
    // while the flight is still on.
    EXPECT_GT(FlyObjectsEffect::Instance->transform().ChildCount(), 0) << "no gem flies";

    // The row now shows the next stage, under way, with one star.
    EXPECT_EQ(row.m_description->text,
              Localization::GetRightTranslateWithFormat(ach.nameKey, ach.achValues[1]));
    EXPECT_FALSE(row.m_getAward_b->gameObject().ActiveInHierarchy());
    EXPECT_TRUE(row.m_progressBar->gameObject().ActiveInHierarchy());
    // The award index equals the number of collected stages: one collected, so awardGems[1] is on
    // offer.
    EXPECT_EQ(row.m_awardText->text, std::to_string(ach.awardGems[1]));
    EXPECT_EQ(EnabledStars(row), 1);

    // A second press of the same stage (a stale button) pays nothing.
    row.OnGetAwardBtnDown();
    EXPECT_EQ(User::Gems(), gems + ach.awardGems[0]);
    // A refused press must not raise the event either, so listeners hear of a stage once.
    EXPECT_EQ(pressed, 1);
}

TEST_F(AchievementsDialogTest, AFullyCollectedAchievementShowsOnlyItsCompletion)
{
    const Achievement& ach = m_achievements[0];
    AchievementRules::SetProgress(ach, ach.achValues.back());
    // The collected level equals the number of stages, so no next stage exists: with three stages,
    // level 3 lies past the last index, 2.
    AchievementRules::SetAwardedLvl(ach, static_cast<int>(ach.achValues.size()));
    Open();
    // Nothing is waiting to be collected here, so the configuration's order stands and the
    // finished achievement stays in the first row.
    const AchievementUIElement& row = Row(0);
    ASSERT_EQ(row.Shown()->id, ach.id);
    EXPECT_TRUE(Shown(row.m_completeText));
    EXPECT_EQ(row.m_completeText->text, Localization::Get("phrase_achivementDone"));
    EXPECT_FALSE(Shown(row.m_awardText));
    EXPECT_FALSE(row.m_progressBar->gameObject().ActiveInHierarchy());
    EXPECT_FALSE(row.m_getAward_b->gameObject().ActiveInHierarchy());
    EXPECT_EQ(EnabledStars(row), static_cast<int>(ach.achValues.size()));
}

TEST_F(AchievementsDialogTest, ClosingRunsTheOpenersCallbackOnce)
{
    Open();
    Click("btn_close");
    StepFrames(2);
    EXPECT_FALSE(IsOpen("DlgAchievements"));
    EXPECT_EQ(m_closed, 1);
    Open();
    // Closes by a direct call instead of the button. No frame is stepped before the check, so the
    // callback has to run within CloseDlg.
    Dialog().CloseDlg();
    EXPECT_EQ(m_closed, 2);
}

} // namespace
} // namespace bv::test
