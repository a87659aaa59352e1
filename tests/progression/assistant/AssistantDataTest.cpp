// The assistant's advice: its priority order with every suggestion present, the two entries
// that are always there, what the server clock, the rating, the adverts and the purses
// change, and the random picks staying inside what the player can take.
#include "games/common/GameFixture.h"

#include "foundation/RunState.h"
#include "progression/AchievementRules.h"
#include "progression/AssistantData.h"
#include "progression/Balance.h"
#include "progression/FeatureRules.h"
#include "progression/GameOperations.h"
#include "progression/TaskPackRules.h"
#include "progression/User.h"
#include "store/Data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

namespace bv::test
{
namespace
{

// The fixed server time of these tests. Box ends are set relative to it: kNow + 600 is still
// running, kNow - 1 is over.
constexpr int64_t kNow = 1'900'000'000;

/// One word per suggestion: its kind, and its name where the kind alone does not tell.
std::string Describe(const AssistantAdvice& advice)
{
    // One overload per kind of advice, chosen by std::visit. A new alternative that fits none of
    // them stops the build here.
    struct
    {
        std::string operator()(const Game& game) const
        {
            // Ownership is looked up when the advice is described, not when it was made, so
            // describe it before changing the user's games.
            return (User::Instance().HasGame(game.id) ? "play " : "buy ") + game.name;
        }
        std::string operator()(const Feature&) const { return "feature"; }
        std::string operator()(const TaskPack& pack) const { return "pack " + pack.name; }
        std::string operator()(const Achievement&) const { return "achievement"; }
        std::string operator()(const GoldPack&) const { return "gold"; }
        // "Rate" and "Share" arrive as plain text and pass through unchanged.
        std::string operator()(const std::string& text) const { return text; }
    } visit;
    return std::visit(visit, advice);
}

// Makes lists comparable although some picks are random: "play Korvid" becomes "play *". VideoPack
// and Wooden keep their names because tests look for them; a random pick that lands on Wooden
// would keep its name too.
std::vector<std::string> Kinds(const std::vector<AssistantAdvice>& list)
{
    std::vector<std::string> kinds;
    for (const AssistantAdvice& advice : list)
    {
        std::string text = Describe(advice);
        // The random picks: keep only their kind.
        for (const char* kind : {"play ", "buy ", "pack "})
            if (text.starts_with(kind) && text != "pack VideoPack" && text != "pack Wooden")
                text = std::string(kind) + "*";
        kinds.push_back(text);
    }
    return kinds;
}

// Replaces the clock and the advert check with functions that read the fixture's fields. A test
// can therefore flip m_connected or m_videoLoaded at any time and the next advice sees it.
class AssistantDataTest : public GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        ClockService& clock = RunState::Current().clock;
        // Without a connection the time reads 0, which lies before the box ends set here.
        clock.appTime = [this] { return m_connected ? kNow : 0; };
        clock.isConnected = [this] { return m_connected; };
        RunState::Current().adverts.isRewardedVideoLoaded = [this] { return m_videoLoaded; };
        User& user = User::Instance();
        // No box is ready unless a test makes it so.
        for (const std::string& key : user.TimersTasks())
            TaskPackRules::SetEndTimerUnixTime(Balance::Instance().GetTaskPack(key), kNow + 600);
    }

    static void ReachLevel(int level)
    {
        User& user = User::Instance();
        // Each pass adds exactly the experience still missing for the next level and then takes
        // that level. A user already at or above the wanted level is left alone.
        while (user.CurrentLevel().levelValue < level)
        {
            user.ChangeExperience(user.NextLevel().expRequired - User::Experience());
            user.LevelUp();
        }
    }
    // Takes the wanted totals, while the user's methods take differences: going from 1,000 gems to
    // 12 passes -988.
    static void SetPurses(int gold, int gems)
    {
        User::Instance().ChangeGold(gold - User::Gold());
        User::Instance().ChangeGems(gems - User::Gems());
    }
    /// Everything on offer: a stage to collect, a ready box, gold for a game and features,
    /// gems for packs, a video, no rating yet.
    void OfferEverything()
    {
        // The level comes before the purses, so whatever levelling does to gold and gems is
        // overwritten by the fixed totals.
        ReachLevel(3);
        SetPurses(100'000, 1'000);
        const Achievement& first = GetAchievements(User::ActiveGames().front()).front();
        // Progress equal to the current stage's target makes that stage ready to collect.
        AchievementRules::SetProgress(first, AchievementRules::GetCurrTaskValue(first));
        TaskPackRules::SetEndTimerUnixTime(Balance::Instance().GetTaskPack("Wooden"), kNow - 1);
        m_videoLoaded = true;
    }

    // A fixed seed makes the random picks repeatable, and a new AssistantData for each call keeps
    // one call's draws from affecting the next.
    [[nodiscard]] std::vector<std::string> Advice(uint64_t seed = 7) const
    {
        AssistantData data(Balance::Instance(), seed);
        return Kinds(data.GetActualData());
    }

public:
    // Public because the change functions reach these fields through an AssistantDataTest
    // reference, which a derived test class may not do with protected members.
    bool m_connected = true;
    bool m_videoLoaded = false;
};

TEST_F(AssistantDataTest, EverySuggestionInItsOrderOfPriority)
{
    OfferEverything();
    // The order is part of the check. Starred entries stand for random picks, whose names are left
    // open.
    const std::vector<std::string> expected = {"achievement",    "pack Wooden", "buy *", "feature",
                                               "pack VideoPack", "pack *",      "Rate",  "Share",
                                               "gold",           "play *"};
    EXPECT_EQ(Advice(), expected);
}

TEST_F(AssistantDataTest, WithNothingToTakeShareAndAGameToPlayRemain)
{
    // The fixture already starts with no video and with its boxes still running, so empty purses
    // and the rated flag remove what else could be suggested.
    SetPurses(0, 0);
    Data::SetBool(true, AssistantData::kAlreadyRatedKey);
    EXPECT_EQ(Advice(), (std::vector<std::string>{"Share", "play *"}));
}

TEST_F(AssistantDataTest, WhatTakesASuggestionAway)
{
    const struct Case
    {
        const char* name;
        // A plain function pointer cannot hold captures, so each change receives the fixture as
        // its argument.
        void (*change)(AssistantDataTest&);
        const char* gone;
    } cases[] = {
        {"no server time, though the box's end has passed",
         [](AssistantDataTest& t) { t.m_connected = false; }, "pack Wooden"},
        {"the game was rated",
         [](AssistantDataTest&) { Data::SetBool(true, AssistantData::kAlreadyRatedKey); }, "Rate"},
        {"no advert loaded", [](AssistantDataTest& t) { t.m_videoLoaded = false; },
         "pack VideoPack"},
        {"gold below the next game's price",
         [](AssistantDataTest&) { SetPurses(GetNextGamePrice() - 1, 1'000); }, "buy *"},
        {"no gems", [](AssistantDataTest&) { SetPurses(100'000, 0); }, "gold"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Every row starts from the full offer again. OfferEverything does not reset the rated
        // flag or the connection, so both are restored here; otherwise one row's change would leak
        // into the next.
        OfferEverything();
        Data::SetBool(false, AssistantData::kAlreadyRatedKey);
        m_connected = true;
        c.change(*this);
        const std::vector<std::string> advice = Advice();
        EXPECT_EQ(std::count(advice.begin(), advice.end(), c.gone), 0);
        // Share and a game to play must survive each change, which shows that a row removes its
        // own suggestion and not the whole list.
        EXPECT_EQ(std::count(advice.begin(), advice.end(), "Share"), 1);
        EXPECT_EQ(advice.back(), "play *");
    }
}

TEST_F(AssistantDataTest, RandomPicksStayWithinWhatThePlayerCanTake)
{
    ReachLevel(2);
    // Tight purses give the limits something to exclude: 12 gems cover Gold1 at 10, and 300 gold
    // bounds the feature prices.
    SetPurses(300, 12);
    // A single seed shows one draw; forty make it likelier that a pick outside the limits turns
    // up.
    for (uint64_t seed = 1; seed <= 40; ++seed)
    {
        AssistantData data(Balance::Instance(), seed);
        if (const std::optional<TaskPack> pack = data.GetRandomAvailableTaskPack())
        {
            EXPECT_LE(pack->price, 12);
            EXPECT_LE(pack->lvlRequired, 2);
        }
        else
            ADD_FAILURE() << "the Wooden and Silver packs are affordable";
        // Gold1 is expected for every seed, so a dearer gold pack must never be drawn with 12
        // gems.
        if (const std::optional<GoldPack> gold = data.GetRandomAvailableGoldPack())
            EXPECT_EQ(gold->nameKey, Balance::Instance().GetGoldPack("Gold1").nameKey);
        else
            ADD_FAILURE() << "Gold1 costs 10 gems";
        // Unlike the packs, a feature may be missing without failing the test; only one that is
        // offered is checked.
        if (const std::optional<Feature> feature = data.GetRandomAvailableFeature())
        {
            EXPECT_TRUE(FeatureRules::IsAvailabe(*feature));
            EXPECT_FALSE(feature->IsLastLevel());
            EXPECT_LE(feature->CurrentPrice(), 300);
        }
        const std::optional<Game> game = data.GetRandomOwnedGame();
        ASSERT_TRUE(game.has_value());
        EXPECT_TRUE(User::Instance().HasGame(game->id));
    }
}

TEST_F(AssistantDataTest, TheFirstCollectableAchievementOfTheOwnedGamesInOrder)
{
    // Nothing is collectable at first, so the later find can only come from the progress set
    // below.
    EXPECT_FALSE(AssistantData(Balance::Instance(), 1).GetAvailableFirstAchievement());
    // The second game and its second achievement are used so that the search has to pass over
    // entries that are not ready.
    const Game& second = User::ActiveGames().at(1);
    const std::vector<Achievement>& list = GetAchievements(second);
    ASSERT_GE(list.size(), 2u);
    AchievementRules::SetProgress(list[1], AchievementRules::GetCurrTaskValue(list[1]));
    const std::optional<Achievement> found =
        AssistantData(Balance::Instance(), 1).GetAvailableFirstAchievement();
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(AchievementRules::KeyStem(*found), AchievementRules::KeyStem(list[1]));

    // Once every stage is collected it is offered no more.
    while (AchievementRules::OnGetAwardBtnDown(list[1]))
        AchievementRules::SetProgress(list[1], AchievementRules::GetCurrTaskValue(list[1]));
    // The loop above collects stage after stage, filling the progress again each time, until the
    // award call returns false.
    EXPECT_FALSE(AssistantData(Balance::Instance(), 1).GetAvailableFirstAchievement());
}

} // namespace
} // namespace bv::test
