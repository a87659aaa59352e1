// The assistant in the real menu: its button from the configured level with the setting on,
// its cards (as many as it has, the rest hidden), each card's button carried out, and the
// cards rebuilt when gold or gems change while it is open.
#include "menus/MenuFixture.h"

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "foundation/RunState.h"
#include "hud/DlgAbstract.h"
#include "menus/AssistantUI.h"
#include "menus/AssistantUI_shareState.h"
#include "menus/DlgAssistant.h"
#include "menus/ShareOnDesktop.h"
#include "online/OnlineSettings.h"
#include "progression/AchievementRules.h"
#include "progression/Balance.h"
#include "progression/GameOperations.h"
#include "progression/TaskObject.h"
#include "progression/TaskPackRules.h"
#include "progression/User.h"
#include "services/Localization.h"
#include "services/SceneLoader.h"
#include "services/Settings.h"
#include "services/ads/AdManager.h"
#include "services/ads/AdSettings.h"
#include "services/ads/FastAds.h"
#include "store/Data.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace bv::test
{
namespace
{

DlgAssistant* Assistant()
{
    const Ref<GameObject> object = GameObject::Find("DlgAssistant");
    return object ? object->GetComponent<DlgAssistant>() : nullptr;
}

class AssistantTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        CatchClipboard();
        EnterMenu();
    }
    void TearDown() override
    {
        AdSettings::Reset();
        MenuTest::TearDown();
    }

    void OpenAssistant()
    {
        ReachLevel(Balance::Instance().StartStats.asisistantLvlReq);
        StepFrames(1);
        ASSERT_TRUE(IsShown("img_assistant"));
        TapUi("img_assistant");
        ASSERT_TRUE(StepUntilOpened("DlgAssistant"));
    }

    /// The index of the first shown card whose suggestion `is` holds; fails when none.
    template <class Pred> int CardOf(Pred is)
    {
        const std::vector<AssistantAdvice>& shown = Assistant()->ShownAdvice();
        for (size_t i = 0; i < shown.size(); ++i)
            if (is(shown[i]))
                return static_cast<int>(i);
        ADD_FAILURE() << "no card for that suggestion";
        return -1;
    }
    static int TextCard(AssistantTest& t, const char* text)
    {
        return t.CardOf(
            [text](const AssistantAdvice& a)
            {
                const std::string* s = std::get_if<std::string>(&a);
                return s && *s == text;
            });
    }
    static void PressCard(int index)
    {
        ASSERT_GE(index, 0);
        TapUi("btn_assistantUse_" + std::to_string(index));
    }
};

TEST_F(AssistantTest, TheButtonComesWithTheLevelAndGoesWithTheSetting)
{
    const int level = Balance::Instance().StartStats.asisistantLvlReq;
    ASSERT_GT(level, 1);
    ReachLevel(level - 1);
    EXPECT_FALSE(IsShown("img_assistant"));
    ReachLevel(level);
    EXPECT_TRUE(IsShown("img_assistant"));
    Settings::SetAssistant(false);
    EXPECT_FALSE(IsShown("img_assistant"));
    Settings::SetAssistant(true);
    EXPECT_TRUE(IsShown("img_assistant"));
}

TEST_F(AssistantTest, CardsShowTheTopSuggestionsAndHideTheRest)
{
    OpenAssistant();
    DlgAssistant& dialog = *Assistant();
    EXPECT_FALSE(IsShown("img_assistant")); // hidden while the assistant is open
    ASSERT_FALSE(dialog.m_viewElements.empty());
    const std::vector<AssistantAdvice> full = dialog.Data()->GetActualData();
    const size_t cards = dialog.m_viewElements.size();
    EXPECT_EQ(dialog.ShownAdvice().size(), std::min(full.size(), cards));
    for (size_t i = 0; i < cards; ++i)
        EXPECT_EQ(dialog.m_viewElements[i]->gameObject().ActiveSelf(), i < full.size()) << i;

    // A poorer player: fewer suggestions than cards, the surplus hidden.
    User::Instance().ChangeGold(-User::Gold());
    User::Instance().ChangeGems(-User::Gems());
    Data::SetBool(true, AssistantData::kAlreadyRatedKey);
    dialog.Init();
    ASSERT_EQ(dialog.ShownAdvice().size(), 2u);
    EXPECT_TRUE(std::holds_alternative<std::string>(dialog.ShownAdvice()[0]));
    EXPECT_TRUE(std::holds_alternative<Game>(dialog.ShownAdvice()[1]));
    EXPECT_FALSE(dialog.m_viewElements[2]->gameObject().ActiveSelf());
    EXPECT_EQ(dialog.m_viewElements[0]->m_btnMainText->text,
              Localization::Get("dlg_settings_shareBtn"));
    EXPECT_EQ(dialog.m_viewElements[1]->m_btnMainText->text, Localization::Get("btn_play"));

    Click("btn_closeAssistant");
    StepFrames(1);
    EXPECT_FALSE(dialog.IsOpened());
    EXPECT_FALSE(DlgAbstract::IsAnyDlgOpen());
    EXPECT_TRUE(IsShown("img_assistant"));
    EXPECT_TRUE(dialog.IsClosing()); // its closing clip plays, then it goes
    StepFrames(30);
    EXPECT_FALSE(dialog.gameObject().ActiveSelf());
}

TEST_F(AssistantTest, AChangeOfGemsRebuildsTheCardsWhileOpen)
{
    OpenAssistant();
    DlgAssistant& dialog = *Assistant();
    auto hasGoldPack = [&]
    {
        for (const AssistantAdvice& a : dialog.Data()->GetActualData())
            if (std::holds_alternative<GoldPack>(a))
                return true;
        return false;
    };
    User::Instance().ChangeGems(-User::Gems());
    ASSERT_FALSE(hasGoldPack());
    for (const AssistantAdvice& a : dialog.ShownAdvice())
        EXPECT_FALSE(std::holds_alternative<GoldPack>(a));
    Data::SetBool(true, AssistantData::kAlreadyRatedKey);
    User::Instance().ChangeGold(-User::Gold()); // a gold change rebuilds as well
    User::Instance().ChangeGems(100);
    bool shown = false;
    for (const AssistantAdvice& a : dialog.ShownAdvice())
        shown = shown || std::holds_alternative<GoldPack>(a);
    EXPECT_TRUE(shown);
}

TEST_F(AssistantTest, ShareCardCopiesTheTextFlagsItAndClosesTheDialogs)
{
    OpenAssistant();
    std::vector<bool> events;
    ScopedSubscription onShare(EventManager::ShareBtnDownEvent,
                               [&](bool a) { events.push_back(a); });
    PressCard(TextCard(*this, AssistantData::kShare));
    EXPECT_EQ(events, std::vector<bool>{true});
    EXPECT_EQ(Data::GetInt(AssistantUI_shareState::kAlreadySharedKey), 1);
    EXPECT_FALSE(DlgAbstract::IsAnyDlgOpen());
    ASSERT_TRUE(m_clipboard.has_value());
    EXPECT_EQ(*m_clipboard, ShareOnDesktop::ShareText());
    EXPECT_EQ(ShortMessage(), Localization::Get(ShareOnDesktop::kCopiedKey));
}

TEST_F(AssistantTest, RateCardOpensTheStorePageOnceAndForAll)
{
    OpenAssistant();
    DlgAssistant& dialog = *Assistant(); // found only while shown
    std::vector<bool> events;
    ScopedSubscription onRate(EventManager::RateBtnDownEvent, [&](bool a) { events.push_back(a); });
    PressCard(TextCard(*this, AssistantData::kRate));
    EXPECT_EQ(events, std::vector<bool>{true});
    EXPECT_FALSE(DlgAbstract::IsAnyDlgOpen());
    EXPECT_EQ(OpenedUrls(), std::vector<std::string>{OnlineSettings::Current().rateUsUrl});
    for (const AssistantAdvice& a : dialog.Data()->GetActualData())
    {
        const std::string* s = std::get_if<std::string>(&a);
        EXPECT_FALSE(s && *s == AssistantData::kRate);
    }
}

TEST_F(AssistantTest, PlayCardStartsTheGameInFreePlay)
{
    User::Instance().ChangeGold(-User::Gold());
    User::Instance().ChangeGems(-User::Gems());
    Data::SetBool(true, AssistantData::kAlreadyRatedKey);
    OpenAssistant();
    Assistant()->Init();
    const int card =
        CardOf([](const AssistantAdvice& a) { return std::holds_alternative<Game>(a); });
    const int gameId = std::get<Game>(Assistant()->ShownAdvice()[static_cast<size_t>(card)]).id;
    // A stand-in for the game's scene, found by the game's id as its build index.
    SceneManager::Register("AssistantPlayStandIn", gameId, [](Scene&) {});
    TaskObject::Instance().InitTask(User::Instance().ActiveTasks().front());
    std::vector<std::pair<int, bool>> events;
    ScopedSubscription onPlay(EventManager::FreePlayBtnDownEvent,
                              [&](int id, bool a) { events.emplace_back(id, a); });
    PressCard(card);
    EXPECT_EQ(events, (std::vector<std::pair<int, bool>>{{gameId, true}}));
    EXPECT_FALSE(TaskObject::Instance().MyTask.has_value());
    EXPECT_FALSE(DlgAbstract::IsAnyDlgOpen());
    for (int frame = 0; frame < 300 && SceneManager::ActiveScene().BuildIndex() != gameId; ++frame)
        StepFrames(1);
    EXPECT_EQ(SceneManager::ActiveScene().BuildIndex(), gameId);
}

TEST_F(AssistantTest, PurchaseCardsOpenTheirDialogsAsFromTheAssistant)
{
    // Enough of both for a game, a feature, a task pack and gold to be offered.
    ReachLevel(3);
    User::Instance().ChangeGold(100'000);
    User::Instance().ChangeGems(1'000);
    OpenAssistant();
    std::vector<std::string> opened;
    ScopedSubscription game(EventManager::OpenDlgAddGameBtnClick,
                            [&](const Game&, int price, bool a)
                            {
                                EXPECT_EQ(price, GetNextGamePrice());
                                opened.push_back(a ? "game" : "game?");
                            });
    ScopedSubscription feature(EventManager::OpenDlgFeatureDescriptionBtnClick,
                               [&](const Feature&, bool a)
                               { opened.push_back(a ? "feature" : "feature?"); });
    ScopedSubscription pack(EventManager::OpenDlgBuyTaskPackBtnClick, [&](const TaskPack&, bool a)
                            { opened.push_back(a ? "pack" : "pack?"); });
    ScopedSubscription gold(EventManager::OpenDlgBuyGoldBtnDown,
                            [&](const GoldPack&, std::shared_ptr<Sprite> picture, bool a)
                            {
                                EXPECT_NE(picture, nullptr);
                                opened.push_back(a ? "gold" : "gold?");
                            });
    DlgAssistant& dialog = *Assistant();
    std::vector<std::string> expected;
    for (size_t i = 0; i < dialog.ShownAdvice().size(); ++i)
    {
        const AssistantAdvice& a = dialog.ShownAdvice()[i];
        const char* kind = std::holds_alternative<Game>(a)       ? "game"
                           : std::holds_alternative<Feature>(a)  ? "feature"
                           : std::holds_alternative<GoldPack>(a) ? "gold"
                           : std::holds_alternative<TaskPack>(a) &&
                                   std::get<TaskPack>(a).name != AssistantData::kVideoPack
                               ? "pack"
                               : nullptr;
        if (!kind ||
            (std::holds_alternative<Game>(a) && User::Instance().HasGame(std::get<Game>(a).id)))
            continue;
        expected.emplace_back(kind);
        dialog.m_viewElements[i]->OnUseBtnDown();
    }
    EXPECT_GE(expected.size(), 3u);
    EXPECT_EQ(opened, expected);
}

TEST_F(AssistantTest, BuyingFromTheCardsGoesThroughTheShopAndMovesTheBadges)
{
    ReachLevel(3);
    User::Instance().ChangeGold(100'000);
    User::Instance().ChangeGems(1'000);
    OpenAssistant();
    std::vector<std::string> bought;
    ScopedSubscription game(EventManager::GameWasBougthEvent, [&](const Game&, bool a)
                            { bought.push_back(a ? "game" : "game, not from the assistant"); });
    ScopedSubscription pack(EventManager::TaskPackWasBoughtEvent, [&](const TaskPack&, bool a)
                            { bought.push_back(a ? "pack" : "pack, not from the assistant"); });
    ScopedSubscription gold(EventManager::GoldWasBoughtEvent, [&](const GoldPack&, bool a)
                            { bought.push_back(a ? "gold" : "gold, not from the assistant"); });
    ScopedSubscription feature(
        EventManager::Analitycs_FeatureBoughtEvent, [&](const Feature&, bool a)
        { bought.push_back(a ? "feature" : "feature, not from the assistant"); });

    struct Step
    {
        const char* kind;
        const char* dialog;
        const char* buyButton;
        int gold; // what the purse holds first: without gold the gold packs come up the list
    };
    const Step steps[] = {
        {"pack", "DlgBuyTaskPack", "btn_buyTaskPack", 100'000},
        {"game", "DlgBuyGame", "btn_buyGame", 100'000},
        {"feature", "DlgFeatureDescription", "btn_buyFeature", 100'000},
        {"gold", "DlgBuyGold", "btn_buyGold", 0},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.kind);
        User::Instance().ChangeGold(step.gold - User::Gold());
        if (!IsOpen("DlgAssistant"))
        {
            TapUi("img_assistant");
            ASSERT_TRUE(StepUntilOpened("DlgAssistant"));
        }
        const std::string kind = step.kind;
        const int card = CardOf(
            [&](const AssistantAdvice& a)
            {
                if (kind == "gold")
                    return std::holds_alternative<GoldPack>(a);
                if (kind == "game")
                    return std::holds_alternative<Game>(a) &&
                           !User::Instance().HasGame(std::get<Game>(a).id);
                if (kind == "feature")
                    return std::holds_alternative<Feature>(a);
                return std::holds_alternative<TaskPack>(a) &&
                       std::get<TaskPack>(a).name != AssistantData::kVideoPack;
            });
        const std::string tasksBefore = BadgeOf("btn_tab_tasks");
        const std::string gamesBefore = BadgeOf("btn_tab_games");
        const int gemsBefore = User::Gems();
        const int goldBefore = User::Gold();
        std::optional<Feature> offered;
        int levelBefore = 0;
        int price = 0;
        if (kind == "feature")
        {
            offered = std::get<Feature>(Assistant()->ShownAdvice()[card]);
            levelBefore = offered->CurrentLevel();
            price = offered->CurrentPrice();
        }
        PressCard(card);
        ASSERT_TRUE(StepUntilOpened(step.dialog));
        TapUi(step.buyButton);
        StepFrames(2);
        if (kind == "pack")
        {
            ASSERT_TRUE(TakeHandOut()); // the bought tasks are handed out from their box
            EXPECT_NE(BadgeOf("btn_tab_tasks"), tasksBefore); // the pack's tasks are there
            EXPECT_LT(User::Gems(), gemsBefore);
        }
        if (kind == "gold")
        {
            EXPECT_LT(User::Gems(), gemsBefore);
        }
        if (kind == "game")
        {
            EXPECT_NE(BadgeOf("btn_tab_games"), gamesBefore);
        }
        if (kind == "feature")
        {
            // The card's feature, one level up, paid at its price in gold.
            ASSERT_TRUE(offered.has_value());
            EXPECT_GT(price, 0);
            EXPECT_EQ(offered->CurrentLevel(), levelBefore + 1);
            EXPECT_EQ(User::Gold(), goldBefore - price);
        }
        ASSERT_TRUE(TakeHandOut()); // a bought game brings its own task
        DlgAbstract::CloseAllScreens();
        StepFrames(30); // the assistant's closing clip
    }
    EXPECT_EQ(bought, (std::vector<std::string>{"pack", "game", "feature", "gold"}));
}

TEST_F(AssistantTest, TheVideoCardComesWithALoadedAdvertAndOpensTheOfferFromTheAssistant)
{
    AdSettings::Set(FastAds());
    (void)AdManager::Instance();
    StepSeconds(kAdsReadySeconds);
    ASSERT_TRUE(AdManager::Instance().IsRewardedVideoLoad());
    OpenAssistant();
    const int card = CardOf(
        [](const AssistantAdvice& a)
        {
            const TaskPack* pack = std::get_if<TaskPack>(&a);
            return pack && pack->name == AssistantData::kVideoPack;
        });
    ASSERT_GE(card, 0);
    EXPECT_EQ(Assistant()->m_viewElements[static_cast<size_t>(card)]->m_btnMainText->text,
              Localization::Get("btn_watch"));
    std::optional<bool> fromAssistant;
    ScopedSubscription speedUp(EventManager::SpeedUpVideoEvent, [&](bool a) { fromAssistant = a; });
    PressCard(card);
    ASSERT_TRUE(StepUntilOpened("DlgRewardedVideo"));
    TapUi("btn_watch");
    EXPECT_EQ(fromAssistant, std::optional<bool>(true));
}

TEST_F(AssistantTest, AReadyBoxOpensFromItsCardAndOnlyWhileReady)
{
    // A verified clock: without one no box is suggested at all.
    constexpr int64_t kNow = 1'900'000'000;
    RunState::Current().clock.appTime = [] { return kNow; };
    RunState::Current().clock.isConnected = [] { return true; };
    const TaskPack& wooden = Balance::Instance().GetTaskPack("Wooden");
    TaskPackRules::SetEndTimerUnixTime(wooden, kNow - 1);
    OpenAssistant();
    DlgAssistant& dialog = *Assistant();
    const int card = CardOf(
        [](const AssistantAdvice& a)
        {
            const TaskPack* pack = std::get_if<TaskPack>(&a);
            return pack && pack->name == "Wooden";
        });
    ASSERT_GE(card, 0);
    AssistantUI& shown = *dialog.m_viewElements[static_cast<size_t>(card)];
    EXPECT_EQ(shown.m_btnMainText->text, Localization::Get("phrase_open"));

    std::vector<std::pair<std::string, bool>> opened;
    ScopedSubscription onOpen(EventManager::BoxWasOpenedEvent, [&](const TaskPack& pack, bool a)
                              { opened.emplace_back(pack.name, a); });
    const size_t tasks = User::Instance().ActiveTasks().size();
    shown.OnUseBtnDown();
    EXPECT_EQ(opened, (std::vector<std::pair<std::string, bool>>{{"Wooden", true}}));
    ASSERT_TRUE(TakeHandOut());
    EXPECT_GT(User::Instance().ActiveTasks().size(), tasks);
    // The box waits again: the same card, pressed once more, opens nothing.
    shown.OnUseBtnDown();
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(AssistantTest, CollectingAnAchievementPaysItsGemsAndRebuildsTheCards)
{
    const Achievement& first = GetAchievements(User::ActiveGames().front()).front();
    AchievementRules::SetProgress(first, AchievementRules::GetCurrTaskValue(first));
    OpenAssistant();
    ASSERT_TRUE(std::holds_alternative<Achievement>(Assistant()->ShownAdvice().front()));
    // The card: no picture, the name with the threshold, a star per stage, none lit yet.
    const AssistantUI& card = *Assistant()->m_viewElements.front();
    EXPECT_FALSE(card.m_mainIcon->gameObject().ActiveSelf());
    EXPECT_EQ(card.m_description->text, first.GetGeneratedNameTranslate());
    ASSERT_TRUE(card.m_startsParrent->ActiveSelf());
    int starsShown = 0;
    for (const Ref<Image>& star : card.m_stars)
        if (star->gameObject().ActiveSelf())
        {
            ++starsShown;
            EXPECT_EQ(star->sprite, card.m_unactiveSprite);
        }
    EXPECT_EQ(starsShown, static_cast<int>(first.achValues.size()));
    EXPECT_FALSE(Assistant()->m_viewElements[1]->m_startsParrent->ActiveSelf());
    const int gems = User::Gems();
    const int award = AchievementRules::GetCurrAwardValue(first);
    std::vector<bool> events;
    ScopedSubscription onGet(EventManager::GetAchievementBtnDownEvent,
                             [&](const Achievement&, bool a) { events.push_back(a); });
    PressCard(0);
    EXPECT_EQ(User::Gems(), gems + award);
    EXPECT_EQ(events, std::vector<bool>{true});
    EXPECT_EQ(AchievementRules::GetAwardedLvl(first), 1);
    // The paid stage is no longer on offer, and the dialog says so at once.
    EXPECT_FALSE(std::holds_alternative<Achievement>(Assistant()->ShownAdvice().front()));
}

} // namespace
} // namespace bv::test
