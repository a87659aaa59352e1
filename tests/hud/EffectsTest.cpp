// The achievement banner, the flying icons and the shared popup, in a real Korvid scene.
#include "HudFixture.h"
#include "foundation/RunState.h"

#include "core/GameHeader.h"
#include "core/Grid.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "hud/AchievementCompletedPanel.h"
#include "hud/FlyObjectsEffect.h"
#include "hud/FlyableObject.h"
#include "hud/GameUIController.h"
#include "hud/PopUpText.h"
#include "progression/AchievementRules.h"
#include "progression/Balance.h"
#include "services/Localization.h"
#include "services/ResourcesLoader.h"

#include <map>
#include <string>
#include <vector>

namespace bv::test
{
namespace
{

// Takes the first Korvid achievement with this typeID. If there is none it throws, so the test
// fails at once and does not go on with a made-up entry.
const Achievement& KorvidAchievementOfType(int typeID)
{
    for (const Achievement& achievement : Balance::Instance().GetAchievementsFor("Korvid"))
        if (achievement.typeID == typeID)
            return achievement;
    throw std::runtime_error("no such achievement");
}

// Uses the target of the first stage, so the text fits a banner for that stage and not for later
// ones.
std::string BannerName(const Achievement& achievement)
{
    return Localization::GetRightTranslateWithFormat(achievement.nameKey, achievement.achValues[0]);
}

TEST_F(HudTest, TwoAchievementsOfOneMoveShowTwoBannersOneAfterTheOther)
{
    const Achievement rows = KorvidAchievementOfType(2);    // rows removed
    const Achievement topRows = KorvidAchievementOfType(5); // top rows removed
    // One short of the first stage, so that a single event is enough to complete each achievement.
    AchievementRules::SetProgress(rows, rows.achValues[0] - 1);
    AchievementRules::SetProgress(topRows, topRows.achValues[0] - 1);
    StartKorvid(0);
    std::vector<int> completed;
    EventToken token = EventManager::AchievementCompletedEvent.Subscribe(
        [&](const Achievement& a) { completed.push_back(a.id); });

    // One move that removes the top row: the board's two events of it.
    Grid::DeleteRowsEvent.SafeInvoke(1);
    Grid::DeleteTopRowEvent.SafeInvoke();
    // Unsubscribed before the first ASSERT, which may leave the test early: the handler holds a
    // reference to the local list and must not outlive it.
    EventManager::AchievementCompletedEvent.Unsubscribe(token);
    ASSERT_EQ(completed, (std::vector<int>{rows.id, topRows.id}));

    const Ref<GameObject> banner = GameObject::Find("AchievementCompletedPanel");
    ASSERT_TRUE(banner.IsValid());
    const auto* panel = banner->GetComponent<AchievementCompletedPanel>();
    const auto* animator = banner->GetComponent<Animator>();
    // Both achievements were completed without a frame in between, so the banner has to show the
    // first and keep the second waiting.
    EXPECT_TRUE(panel->IsAnimationPlaying());
    EXPECT_EQ(TextOf("txt_achievementName"), BannerName(rows));
    EXPECT_EQ(TextOf("txt_achievementComplete"), Localization::Get("phrase_achievementComplete"));
    const Ref<GameObject> icon = GameObject::Find("img_achievementIcon");
    ASSERT_TRUE(icon.IsValid());
    EXPECT_EQ(icon->GetComponent<Image>()->sprite, ResourcesLoader::GetGameIconSprite(1));
    EXPECT_NE(icon->GetComponent<Image>()->sprite, nullptr);
    // The panel counts as playing straight away, while the animator's state is read after a frame
    // has passed.
    StepFrames(1);
    EXPECT_EQ(animator->CurrentState(), "ShowPanel");

    // The order of the names the banner shows, frame by frame, until it has gone.
    std::vector<std::string> shown{TextOf("txt_achievementName")};
    // Compares the name on each check and records it only when it changes, so a name shown for
    // many frames gives one entry. A third entry, or the two in the wrong order, would fail below.
    // The wait gives up after 600 frames.
    const bool done = StepUntil(
        [&]
        {
            if (TextOf("txt_achievementName") != shown.back())
                shown.push_back(TextOf("txt_achievementName"));
            // Both conditions are needed for the end: nothing left to play, and the animator back
            // in its hidden state.
            return !panel->IsAnimationPlaying() && animator->CurrentState() == "Hidden";
        },
        60 * 10);
    ASSERT_TRUE(done);
    EXPECT_EQ(shown, (std::vector<std::string>{BannerName(rows), BannerName(topRows)}));
    EXPECT_EQ(panel->WaitingCount(), 0u);

    // The first stage lights the first star only.
    const Ref<GameObject> first = GameObject::Find("img_star_0");
    const Ref<GameObject> second = GameObject::Find("img_star_1");
    ASSERT_TRUE(first.IsValid() && second.IsValid());
    EXPECT_EQ(first->GetComponent<Image>()->sprite, panel->m_activeStarSprite);
    EXPECT_EQ(second->GetComponent<Image>()->sprite, panel->m_unactiveStarSprite);
    // If the two sprites were the same, the star checks above would pass without telling a lit
    // star from an unlit one.
    EXPECT_NE(panel->m_activeStarSprite, panel->m_unactiveStarSprite);
}

/// The flying objects under the effect, by object, with where each was last seen.
struct FlightLog
{
    // The raw pointer serves as a key only. Whether the object still exists is asked of the Ref,
    // which can be done after it has been destroyed.
    std::map<GameObject*, Ref<GameObject>> seen;
    // Overwritten on each sighting, so in the end it holds the point from the last frame in which
    // the object was seen.
    std::map<GameObject*, Vec2> lastPoint;
    size_t mostAtOnce = 0;

    // Has to be called every frame: an object that comes and goes between two calls is missed, and
    // the last points would be out of date.
    void Watch(const FlyObjectsEffect& effect)
    {
        size_t now = 0;
        for (Transform* child : effect.transform().Children())
            if (const auto* flyable = child->gameObject().GetComponent<FlyableObject>())
            {
                ++now;
                // emplace leaves an existing entry alone, so an object seen in many frames still
                // counts once.
                seen.emplace(&child->gameObject(), child->gameObject().SelfRef());
                lastPoint[&child->gameObject()] = flyable->WorldPoint();
            }
        mostAtOnce = std::max(mostAtOnce, now);
    }
    // Also true when nothing has been seen yet, so callers check that seen is not empty first.
    // Otherwise their wait would end before the first object appears.
    [[nodiscard]] bool AllGone() const
    {
        for (const auto& [object, ref] : seen)
            if (ref.IsValid())
                return false;
        return true;
    }
};

TEST_F(HudTest, ACoinEffectFliesAtMostTheCappedCountEachToTheCounter)
{
    StartKorvid(0);
    FlyObjectsEffect* effect = FlyObjectsEffect::Instance.Get();
    ASSERT_NE(effect, nullptr);
    // Sets the cap for this test: 50 coins are asked for below and 10 objects have to fly.
    effect->m_objMaxCount = 10;
    const Vec2 target = effect->GoldFieldPosition();
    int flights = 0;
    EventToken token = EventManager::FlyObjectEvent.Subscribe([&] { ++flights; });

    effect->ShowCoinsEffect({0.0f, 0.0f}, 50);
    FlightLog log;
    const bool done = StepUntil(
        [&]
        {
            // Watched before the check, so that objects seen for the first time in this frame are
            // included in it.
            log.Watch(*effect);
            return !log.seen.empty() && log.AllGone();
        },
        60 * 20);
    EventManager::FlyObjectEvent.Unsubscribe(token);
    ASSERT_TRUE(done);
    // The event is raised once for the whole effect and not once per coin, although ten objects
    // fly.
    EXPECT_EQ(flights, 1);
    EXPECT_EQ(log.seen.size(), 10u);
    EXPECT_GT(log.mostAtOnce, 1u) << "they fly together, one spawn delay apart";
    // The comparison is exact, so a coin must be seen on the counter itself before it disappears.
    for (const auto& [object, point] : log.lastPoint)
        EXPECT_EQ(point, target);
}

TEST_F(HudTest, TheEndDialogsHooksFlyThroughTheScenesEffect)
{
    StartKorvid(0);
    FlyObjectsEffect* effect = FlyObjectsEffect::Instance.Get();
    ASSERT_NE(effect, nullptr);
    struct Case
    {
        bool coins;
        Vec2 target;
    };
    for (const Case c :
         {Case{true, effect->GoldFieldPosition()}, Case{false, effect->ExpFieldPosition()}})
    {
        // The call goes through the hooks in RunState while the log watches the scene's own
        // effect, so objects turning up there show that the two are connected.
        const GameEffectsService& hooks = RunState::Current().gameEffects;
        (c.coins ? hooks.showCoinsEffect : hooks.showExpEffect)({1.0f, 1.0f}, 3);
        // A new log for each case, so that the coins of the first are not counted with the second.
        FlightLog log;
        ASSERT_TRUE(StepUntil(
            [&]
            {
                log.Watch(*effect);
                return !log.seen.empty() && log.AllGone();
            },
            60 * 20));
        EXPECT_EQ(log.seen.size(), 3u);
        for (const auto& [object, point] : log.lastPoint)
            EXPECT_EQ(point, c.target);
    }
    // With equal targets the loop could not tell a coin flight from an experience flight.
    EXPECT_NE(effect->GoldFieldPosition(), effect->ExpFieldPosition());
}

TEST_F(HudTest, ThePopupAndTheAidsMessageShareOnePanel)
{
    StartKorvid(0);
    PopUpText* popUp = PopUpText::instance.Get();
    ASSERT_NE(popUp, nullptr);
    EXPECT_FALSE(IsShown("AidMessagePanel"));

    popUp->Show("Hello", Vec2{0.0f, 0.0f});
    StepFrames(1);
    EXPECT_TRUE(IsShown("AidMessagePanel"));
    EXPECT_EQ(TextOf("txt_aidMessage"), "Hello");
    // The popup must have gone completely, so that the next message starts from a faded panel and
    // the alpha check below means something.
    ASSERT_TRUE(StepUntil([] { return !IsShown("AidMessagePanel"); }, 60 * 5));

    // The aids' refusal comes up in the same panel, at full alpha after the popup faded.
    AidMessage::Show({"feature_ended", std::nullopt}, Vec2{0.0f, 0.0f});
    StepFrames(1);
    EXPECT_TRUE(IsShown("AidMessagePanel"));
    EXPECT_EQ(TextOf("txt_aidMessage"), AidMessage::DisplayText({"feature_ended", std::nullopt}));
    const Ref<GameObject> label = GameObject::Find("txt_aidMessage");
    EXPECT_EQ(label->GetComponent<Text>()->color.a, 1.0f);

    // Shown at a widget, it goes under that widget, centred on it; at a world object it
    // stays on its canvas.
    const Ref<GameObject> panel = GameObject::Find("AidMessagePanel");
    const Ref<GameObject> widget = GameObject::Find("btn_exitGame");
    ASSERT_TRUE(panel.IsValid() && widget.IsValid());
    // The parent is noted before anything is shown at a transform, because showing at a widget
    // moves the panel to another parent.
    Transform* canvas = panel->transform().Parent();
    // GameHeader is the world object here and comes first, while the panel still hangs under its
    // canvas.
    popUp->Show("Here", GameObject::Find("GameHeader")->transform());
    EXPECT_EQ(panel->transform().Parent(), canvas);
    popUp->Show("There", widget->transform());
    EXPECT_EQ(panel->transform().Parent(), &widget->transform());
    // The position is relative to the new parent, so zero puts the panel on the widget's centre.
    EXPECT_EQ(panel->GetComponent<UIRect>()->position, Vec2{});
    EXPECT_EQ(TextOf("txt_aidMessage"), "There");
}

} // namespace
} // namespace bv::test
