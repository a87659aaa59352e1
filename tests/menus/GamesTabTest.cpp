// The games tab through the real menu: the cards' order and faces, their change at a level-up,
// the badges and the new-record mark, the card buttons, and buying a game from its card.
#include "MenuFixture.h"

#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "hud/DlgAbstract.h"
#include "menus/DlgHelp.h"
#include "menus/GameUIElement.h"
#include "menus/GameUI_canPlayState.h"
#include "menus/MainMenuDialogs.h"
#include "menus/TabGames.h"
#include "menus/TabsController.h"
#include "progression/AchievementRules.h"
#include "progression/Balance.h"
#include "progression/Feature.h"
#include "progression/FeatureRules.h"
#include "progression/GameOperations.h"
#include "progression/Record.h"
#include "progression/TaskObject.h"
#include "progression/User.h"
#include "services/Localization.h"
#include "shop/DlgBuyGame.h"
#include "shop/ShopColors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bv::test
{
namespace
{

using Face = GameUIElement::StateGameUI;

// Each test first sets the progress it needs, such as level, gold, records or achievement stages,
// and then calls EnterMenu, after which the cards reflect it. The helpers keep no state and look
// the cards up on each call, so they can be used again after a second EnterMenu, while a card
// pointer held by a test is fetched anew. Progress changed while the menu is open is used on
// purpose where a live update is under test.
class GamesTabTest : public MenuTest
{
protected:
    // The other helpers dereference this without a check, so call them only after EnterMenu.
    static TabGames* Games() { return TabGames::instance.Get(); }

    /// The cards' games by member name, and their faces, top to bottom.
    static std::vector<std::string> CardGames()
    {
        // A card without a game still adds an entry, so positions match the pool and a mismatch
        // fails the comparison instead of crashing.
        std::vector<std::string> names;
        for (const Ref<GameUIElement>& card : Games()->ElemetsPool())
            names.push_back(card->GetGame() ? card->GetGame()->name : "<none>");
        return names;
    }
    static std::vector<Face> CardFaces()
    {
        std::vector<Face> faces;
        for (const Ref<GameUIElement>& card : Games()->ElemetsPool())
            faces.push_back(card->State());
        return faces;
    }
    // Finds the card by its object's name, for example "card_Dravik", and gives null when there is
    // no such object.
    static GameUIElement* CardOf(const std::string& game)
    {
        const Ref<GameObject> object = GameObject::Find("card_" + game);
        return object ? object->GetComponent<GameUIElement>() : nullptr;
    }
    /// A shown text of a game's card, by the label's name.
    static std::string CardText(const std::string& game, const std::string& label)
    {
        // The bracketed placeholders turn a missing card or label into a plain string mismatch
        // that tells which of the two was absent.
        const GameUIElement* card = CardOf(game);
        if (!card)
            return "<no card>";
        for (const Text* text : card->gameObject().GetComponentsInChildren<Text>())
            if (text->gameObject().Name() == label)
                return text->text;
        return "<none>";
    }
    // A missing card counts as not showing the object, so false alone does not prove that the card
    // exists.
    static bool CardShows(const std::string& game, const std::string& object)
    {
        const GameUIElement* card = CardOf(game);
        if (!card)
            return false;
        for (const Transform* t : card->gameObject().GetComponentsInChildren<Transform>())
            if (t->gameObject().Name() == object)
                return true;
        return false;
    }
    // ChangeGold takes a difference, not a total: going from 50 to 20 passes -30.
    static void SetGold(int gold) { User::Instance().ChangeGold(gold - User::Gold()); }
    static const Game& GameNamed(const std::string& name)
    {
        // The name must be in the loaded configuration, as the result of the search is
        // dereferenced unchecked.
        return *Balance::Instance().FindGame(name);
    }
};

// The two free games come first, then the others by rising level. Buying Dravik keeps this order
// because it is already third; buying Murrel does not, as it moves up to third place.
const std::vector<std::string> kByLevel{"Korvid", "Zibba", "Dravik", "Lantoro", "Ostrel", "Murrel"};

struct FacesCase
{
    int level;
    std::vector<Face> faces; // in kByLevel's order, which a profile owning only the free games
                             // shows
};

class CardFacesTest : public GamesTabTest, public ::testing::WithParamInterface<FacesCase>
{
};

TEST_P(CardFacesTest, AFreshProfileListsTheFreeGamesThenTheOthersByLevel)
{
    // The level is set before the menu is entered, so this covers the faces on entry; a level-up
    // with the menu open has its own test.
    ReachLevel(GetParam().level);
    EnterMenu();
    ASSERT_NE(Games(), nullptr);
    EXPECT_EQ(CardGames(), kByLevel);
    EXPECT_EQ(CardFaces(), GetParam().faces);
}

// The levels the shipped games open at: Dravik 3, Lantoro 5, Ostrel 8, Murrel 12. A game
// whose level equals the player's can be bought.
INSTANTIATE_TEST_SUITE_P(
    Levels, CardFacesTest,
    ::testing::Values(
        FacesCase{0,
                  {Face::Play, Face::Play, Face::LvlReq, Face::LvlReq, Face::LvlReq, Face::LvlReq}},
        FacesCase{2,
                  {Face::Play, Face::Play, Face::LvlReq, Face::LvlReq, Face::LvlReq, Face::LvlReq}},
        FacesCase{3, {Face::Play, Face::Play, Face::Buy, Face::LvlReq, Face::LvlReq, Face::LvlReq}},
        FacesCase{8, {Face::Play, Face::Play, Face::Buy, Face::Buy, Face::Buy, Face::LvlReq}},
        FacesCase{12, {Face::Play, Face::Play, Face::Buy, Face::Buy, Face::Buy, Face::Buy}}));

TEST_F(GamesTabTest, AnAnnouncedGameGetsTheLastCardWithTheComingFace)
{
    // The shipped configuration with one more game, announced (its id is past the six).
    Json config = Json::parse(Balance::LoadShippedText());
    // Starting from Murrel's entry gives the new game every field a shipped one has. Its nameKey
    // stays Murrel's, which is why the name check below reads the key from this object.
    Json announced = config["Games"]["Murrel"];
    announced["id"] = 7;
    announced["name"] = "Quadra";
    announced["lvlReq"] = 0;
    config["Games"]["Quadra"] = announced;
    Balance::SetShippedTextOverride(config.dump());
    // Dropping the loaded configuration makes the next use of Balance load the override, so this
    // has to come after the override is set and before the menu is entered.
    Balance::Shutdown();
    EnterMenu();
    // The configuration is already loaded by now and keeps Quadra, so clearing the override here
    // affects later loads only.
    Balance::SetShippedTextOverride(std::nullopt);
    std::vector<std::string> expected = kByLevel;
    // By level alone a game with lvlReq 0 would stand before Dravik; an announced one goes last
    // all the same.
    expected.push_back("Quadra");
    EXPECT_EQ(CardGames(), expected);
    // Level 0 reaches its lvlReq, yet it is not for sale: it is not out yet.
    EXPECT_EQ(CardFaces().back(), Face::Coming);
    EXPECT_EQ(CardText("Quadra", "txt_coming"), Localization::Get("phrase_coming_in"));
    EXPECT_EQ(CardText("Quadra", "txt_gameName"), Localization::Get(announced["nameKey"]));
    ReachLevel(3);
    EXPECT_EQ(CardOf("Quadra")->State(), Face::Coming);
    // Discards the configuration that holds Quadra, so that the next test loads the shipped one.
    Balance::Shutdown();
}

TEST_F(GamesTabTest, TheCardsThatOpenAtALevelChangeFaceAtTheLevelUp)
{
    EnterMenu();
    EXPECT_EQ(CardOf("Dravik")->State(), Face::LvlReq);
    EXPECT_EQ(CardText("Dravik", "txt_onLvl"), Localization::GetWithFormat("lvl_req", 3));
    // A level-up that falls short of the card's own level must leave its face alone: 2 is below
    // Dravik's 3.
    ReachLevel(2);
    EXPECT_EQ(CardOf("Dravik")->State(), Face::LvlReq);
    ReachLevel(3);
    // No new entry of the menu, no frame: at once.
    EXPECT_EQ(CardOf("Dravik")->State(), Face::Buy);
    EXPECT_EQ(CardText("Dravik", "txt_btn_buy"), Localization::Get("btn_buy"));
    EXPECT_EQ(CardOf("Lantoro")->State(), Face::LvlReq);
    // The buttons are checked as well as the state, since the visible face has to swap along with
    // it.
    EXPECT_TRUE(IsShown("btn_buy_Dravik"));
    EXPECT_FALSE(IsShown("btn_lvlReq_Dravik"));
    // True now that Dravik can be bought; the next test expects false for a fresh profile, where
    // no card has the Buy face.
    EXPECT_TRUE(Games()->HasAnyEmptySlot());
}

TEST_F(GamesTabTest, ALockedCardSaysTheLevelItOpensAt)
{
    EnterMenu();
    Click("btn_lvlReq_Lantoro");
    EXPECT_EQ(ShortMessage(), Localization::GetWithFormat("lvl_req", 5));
    EXPECT_FALSE(Games()->HasAnyEmptySlot());
}

TEST_F(GamesTabTest, TheAchievementsBadgeCountsStagesToCollectAndHidesAtZero)
{
    const std::vector<Achievement>& achievements = GetAchievements(GameNamed("Korvid"));
    // The steps below index the first two achievements, so fewer than two has to stop the test
    // here.
    ASSERT_GE(achievements.size(), 2u);
    EnterMenu();
    EXPECT_FALSE(CardShows("Korvid", "img_badge") &&
                 CardText("Korvid", "txt_badge") == "0"); // a zero is never shown

    // Two stages reached, then one of them collected up to the end.
    for (size_t i = 0; i < 2; ++i)
        AchievementRules::SetProgress(achievements[i],
                                      AchievementRules::GetCurrTaskValue(achievements[i]));
    // The progress was set directly through the rules, so the menu is entered again for the cards
    // to pick it up.
    EnterMenu();
    const GameUIElement* card = CardOf("Korvid");
    ASSERT_NE(card, nullptr);
    // Captures card by reference, so after each new entry it is enough to reassign card and the
    // lambda reads the current one.
    const auto achievementsBadge = [&]
    {
        const GameUI_canPlayState* face = card->m_playState.Get();
        return std::make_pair(face->m_achievemntsCount->gameObject().ActiveSelf(),
                              face->m_achievemntsCountText->text);
    };
    EXPECT_EQ(achievementsBadge(), std::make_pair(true, std::string("2")));
    // Collecting everything of the first achievement leaves only the second one's stage, so the
    // badge goes from 2 to 1. The assertion below confirms that this level is past the last stage.
    AchievementRules::SetAwardedLvl(achievements[0], 1000);
    ASSERT_TRUE(AchievementRules::IsCompletelyAwarded(achievements[0]));
    EnterMenu();
    card = CardOf("Korvid");
    EXPECT_EQ(achievementsBadge(), std::make_pair(true, std::string("1")));
    AchievementRules::SetAwardedLvl(achievements[1], 1000);
    EnterMenu();
    card = CardOf("Korvid");
    // Only the active flag is checked, because the text of a hidden badge does not matter.
    EXPECT_FALSE(achievementsBadge().first);
}

TEST_F(GamesTabTest, TheFeaturesBadgeCountsWhatCanBeBoughtAndHidesAtZero)
{
    EnterMenu();
    const GameUIElement* card = CardOf("Korvid");
    const GameUI_canPlayState* face = card->m_playState.Get();
    // The expected count comes from the same rule the shop logic uses, not from a fixed number, so
    // the test holds when the configured features change, including when none can be bought.
    int buyable = 0;
    for (const auto& [key, feature] : *Balance::Instance().GetFeaturesDictionaryFor("Korvid"))
        buyable += FeatureRules::CanBuy(feature) ? 1 : 0;
    EXPECT_EQ(face->FeaturesWaiting(), buyable);
    EXPECT_EQ(face->m_featuresCount->gameObject().ActiveSelf(), buyable > 0);
    if (buyable > 0)
    {
        EXPECT_EQ(face->m_featuresCountText->text, std::to_string(buyable));
    }
}

TEST_F(GamesTabTest, TheNewRecordMarkShowsOnItsGameOnly)
{
    // Record takes the game's id: 1 is Korvid and 2 is Zibba.
    Record(1).SetIsNewRecord(true);
    EnterMenu();
    EXPECT_TRUE(CardOf("Korvid")->m_playState->m_recordNewLabel->ActiveSelf());
    EXPECT_FALSE(CardOf("Zibba")->m_playState->m_recordNewLabel->ActiveSelf());
}

TEST_F(GamesTabTest, OpeningTheRecordsOfAGameClearsItsNewRecordMarkOnly)
{
    Record(1).SetIsNewRecord(true);
    Record(2).SetIsNewRecord(true);
    // Without a user name the records button opens DlgInputName instead of the records.
    User::SetUserName("Ann");
    EnterMenu();
    Click("btn_records_Korvid");
    ASSERT_TRUE(StepUntilOpened("DlgRecords"));
    EXPECT_FALSE(Record(1).IsNewRecord());
    // The menu is not entered again, so the mark has to go off on the live card.
    EXPECT_FALSE(CardOf("Korvid")->m_playState->m_recordNewLabel->ActiveSelf());
    EXPECT_TRUE(Record(2).IsNewRecord());
    EXPECT_TRUE(CardOf("Zibba")->m_playState->m_recordNewLabel->ActiveSelf());
}

TEST_F(GamesTabTest, ThePlayButtonStartsAFreeGameOfItsCard)
{
    // A stand-in for the game's scene, found by the game's id as its build index.
    SceneManager::Register("Zibba", 2, [](Scene&) {});
    EnterMenu();
    std::vector<int> started;
    // The handler writes to a local by reference, so it must be unsubscribed before the test ends.
    const EventToken token =
        EventManager::FreePlayBtnDownEvent.Subscribe([&](int id, bool) { started.push_back(id); });
    Click("btn_play_Zibba");
    EventToken copy = token;
    EventManager::FreePlayBtnDownEvent.Unsubscribe(copy);
    EXPECT_EQ(started, std::vector<int>{2});
    // A free game is played outside any task, so none may be running after the click.
    EXPECT_EQ(TaskObject::RunningTask(), nullptr);
    // The wait is bounded: a scene that never becomes active fails the check below after 300
    // frames instead of hanging the run.
    for (int frame = 0; frame < 300 && SceneManager::ActiveScene().BuildIndex() != 2; ++frame)
        StepFrames(1);
    EXPECT_EQ(SceneManager::ActiveScene().BuildIndex(), 2);
}

TEST_F(GamesTabTest, TheHelpAndRecordsButtonsOpenTheirDialogsForTheCardsGame)
{
    EnterMenu();
    Click("btn_help_Zibba");
    ASSERT_TRUE(StepUntilOpened("DlgHelp"));
    const std::string title = GameObject::Find("DlgHelp")->GetComponent<DlgHelp>()->m_title->text;
    // The title may hold more than the name, so the translated name is only searched for within
    // it.
    EXPECT_NE(title.find(GameNamed("Zibba").GetNameTranslate()), std::string::npos) << title;
    DlgAbstract::CloseAllScreens();
    // Records need a name first.
    ASSERT_TRUE(User::UserName().empty());
    Click("btn_records_Korvid");
    EXPECT_TRUE(IsOpen("DlgInputName"));
    DlgAbstract::CloseAllScreens();
    std::vector<std::string> features;
    const EventToken token = EventManager::OpenDlgFeaturesBtnDown.Subscribe(
        [&](const Game& game) { features.push_back(game.name); });
    Click("btn_features_Korvid");
    EventToken copy = token;
    EventManager::OpenDlgFeaturesBtnDown.Unsubscribe(copy);
    EXPECT_EQ(features, std::vector<std::string>{"Korvid"});
}

struct PurchaseCase
{
    // Becomes the suffix of the test's name, so it must be unique and made of letters and digits
    // only, as GoogleTest requires.
    const char* name;
    int goldShort; // gold the player lacks: 0 has exactly the price
};

class BuyGameTest : public GamesTabTest, public ::testing::WithParamInterface<PurchaseCase>
{
};

TEST_P(BuyGameTest, TheBuyDialogChargesExactlyThePriceOrOffersTheShop)
{
    // At level 3 Dravik is the only game for sale, and with the two free games owned it would be
    // the third.
    ReachLevel(3);
    EnterMenu();
    const Game& dravik = GameNamed("Dravik");
    // The third game costs what the configuration asks for a third game.
    const int price = Balance::Instance().GetGamePricesFor(3).price;
    // With a price of zero, the case that is one gold short would ask for a negative balance.
    ASSERT_GT(price, 0);
    // Done before the subscriptions below, so this adjustment cannot end up among the recorded
    // spendings.
    SetGold(price - GetParam().goldShort);
    const size_t tasksBefore = User::Instance().ActiveTasks().size();
    std::vector<std::pair<std::string, int>> spent;
    int bought = 0;
    const EventToken spending = EventManager::CoinsSpendingEvent.Subscribe(
        [&](const std::string& reason, int amount) { spent.emplace_back(reason, amount); });
    const EventToken buying =
        EventManager::GameWasBougthEvent.Subscribe([&](const Game&, bool) { ++bought; });

    Click("btn_buy_Dravik");
    ASSERT_TRUE(StepUntilOpened("DlgBuyGame"));
    const DlgBuyGame* dialog = GameObject::Find("DlgBuyGame")->GetComponent<DlgBuyGame>();
    EXPECT_EQ(dialog->Price(), price);
    EXPECT_EQ(TextOf("txt_btn_buyGame"), std::to_string(price));
    const Color shown = dialog->m_priceText->color;
    EXPECT_EQ(shown.r, GetParam().goldShort > 0 ? kUnavaliableColor.r : kAvaliableColor.r);
    // The same button serves both cases: it buys when the gold suffices and otherwise leads to the
    // shop offer.
    Click("btn_buyGame");
    StepFrames(1);
    EventToken a = spending;
    EventToken b = buying;
    EventManager::CoinsSpendingEvent.Unsubscribe(a);
    EventManager::GameWasBougthEvent.Unsubscribe(b);

    if (GetParam().goldShort == 0)
    {
        // Having exactly the price is enough, and it leaves nothing over.
        EXPECT_EQ(User::Gold(), 0);
        EXPECT_TRUE(User::Instance().HasGame(dravik.id));
        EXPECT_EQ(bought, 1);
        EXPECT_EQ(spent, (std::vector<std::pair<std::string, int>>{{"game", price}}));
        EXPECT_GT(User::Instance().ActiveTasks().size(), tasksBefore); // its bonus task
        EXPECT_FALSE(DlgAbstract::IsAnyDlgOpen());
        // Owned games first, in the order they were had; the bought card plays at once.
        EXPECT_EQ(CardGames(), kByLevel);
        EXPECT_EQ(CardOf("Dravik")->State(), Face::Play);
        // Only the start of the glide is checked here; where it ends is covered by the last test.
        EXPECT_TRUE(Games()->IsGliding());
    }
    else
    {
        // A refused purchase takes nothing, so the player still has one gold less than the price.
        EXPECT_EQ(User::Gold(), price - GetParam().goldShort);
        EXPECT_FALSE(User::Instance().HasGame(dravik.id));
        EXPECT_EQ(bought, 0);
        EXPECT_TRUE(spent.empty());
        EXPECT_EQ(User::Instance().ActiveTasks().size(), tasksBefore);
        ASSERT_TRUE(StepUntilOpened("DlgGoToShop"));
        EXPECT_EQ(TextOf("txt_message"), Localization::Get("dlg_goToShop_gold"));
        std::vector<std::string> sources;
        const EventToken toShop = EventManager::GoToShopEvenet.Subscribe(
            [&](const std::string& source) { sources.push_back(source); });
        Click("btn_goToShop");
        EventToken c = toShop;
        EventManager::GoToShopEvenet.Unsubscribe(c);
        // The source string ends in "game", the same word that a completed purchase reports as its
        // spending reason.
        EXPECT_EQ(sources, std::vector<std::string>{"Attempt_to_buy: game"});
        EXPECT_FALSE(DlgAbstract::IsAnyDlgOpen());
        EXPECT_EQ(TabsController::instance->ActiveTabIndex(), TabsController::kShopTab);
    }
}

INSTANTIATE_TEST_SUITE_P(Balances, BuyGameTest,
                         ::testing::Values(PurchaseCase{"ExactlyThePrice", 0},
                                           PurchaseCase{"OneGoldShort", 1}),
                         [](const ::testing::TestParamInfo<PurchaseCase>& info)
                         { return std::string(info.param.name); });

TEST_F(GamesTabTest, ABuyPressedTwiceQuicklyChargesOnce)
{
    ReachLevel(5);
    EnterMenu();
    const int price = Balance::Instance().GetGamePricesFor(3).price;
    SetGold(3 * price); // enough for a second charge, had there been one
    Click("btn_buy_Lantoro");
    ASSERT_TRUE(StepUntilOpened("DlgBuyGame"));
    // The button is fetched once and pressed twice with no frame in between, so the second press
    // arrives before any per-frame work could remove the dialog.
    Button* buy = EventSystem::FindButton("btn_buyGame");
    ASSERT_NE(buy, nullptr);
    buy->Click();
    buy->Click();
    StepFrames(1);
    // One charge takes 3 * price down to 2 * price; a second one would leave less.
    EXPECT_EQ(User::Gold(), 2 * price);
    // The two free games and Lantoro.
    EXPECT_EQ(User::ActiveGames().size(), 3u);
    // The other buyable card now asks the price of a fourth game.
    Click("btn_buy_Dravik");
    ASSERT_TRUE(StepUntilOpened("DlgBuyGame"));
    // The price follows the number of games owned, not the game itself: Dravik would have cost the
    // third game's price had it been bought first.
    EXPECT_EQ(GameObject::Find("DlgBuyGame")->GetComponent<DlgBuyGame>()->Price(),
              Balance::Instance().GetGamePricesFor(4).price);
}

TEST_F(GamesTabTest, TheListGlidesToTheCardOfTheBoughtGame)
{
    // Level 12 opens all the games, so Murrel can be bought from the bottom of the list.
    ReachLevel(12);
    EnterMenu();
    SetGold(100000);
    Click("btn_buy_Murrel");
    ASSERT_TRUE(StepUntilOpened("DlgBuyGame"));
    Click("btn_buyGame");
    for (int frame = 0; frame < 600 && Games()->IsGliding(); ++frame)
        StepFrames(1);
    // Tells a finished glide from a loop that merely ran out of its 600 frames.
    ASSERT_FALSE(Games()->IsGliding());
    // Murrel is the third card now: its top is at the view's top.
    EXPECT_EQ(CardGames()[2], "Murrel");
    const UIRect* content = Games()->ScrollContent();
    const UIRect* card = CardOf("Murrel")->gameObject().GetComponent<UIRect>();
    // The content moves by the card's offset less the padding: a card at y -500 with a padding of
    // 20 needs the content at 480. The tolerance allows for the glide stopping a fraction off.
    EXPECT_NEAR(content->position.y, -card->position.y - Games()->m_topPadding, 0.6f);
}

} // namespace
} // namespace bv::test
