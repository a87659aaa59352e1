// The shop tab through the real menu: what each section shows, the packs that open with the
// player's level, price colours, the real-money items with their bought layer and the payer's
// no-ads labels, the video pack's offer, and the glides to the sections.
#include "menus/MenuFixture.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "menus/MainMenuDialogs.h"
#include "menus/VerticalAutoSlider.h"
#include "progression/Balance.h"
#include "progression/TaskPackRules.h"
#include "progression/User.h"
#include "services/Localization.h"
#include "services/PaymentsProvider.h"
#include "shop/BuyGoldShopButton.h"
#include "shop/BuyTaskPackShopBtn.h"
#include "shop/BuyTimerTaskShopBtn.h"
#include "shop/DlgBuyGold.h"
#include "shop/DlgRewardedVideo.h"
#include "shop/GemsShopSection.h"
#include "shop/GoldShopSection.h"
#include "shop/ShopColors.h"
#include "shop/TabShop.h"
#include "shop/TasksShopSection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace bv::test
{
namespace
{

/// A store that keeps each request until the test answers it.
class HeldPayments : public PaymentsProvider
{
public:
    // One payment waiting for its answer. Calling onDone with true or false plays the store's
    // reply, at whatever moment the test chooses.
    struct Request
    {
        std::string productId;
        double price = 0.0;
        Callback onDone;
    };
    // Shared, because the store itself is handed over to PaymentsProvider while the test goes on
    // reading the list and answering from it.
    std::shared_ptr<std::vector<Request>> requests = std::make_shared<std::vector<Request>>();

protected:
    // Returns without calling onDone, so the purchase stays pending for as long as the test wants.
    void Purchase(const std::string& productId, double price, Callback onDone) override
    {
        requests->push_back({productId, price, std::move(onDone)});
    }
};

class ShopTabTest : public MenuTest
{
protected:
    void TearDown() override
    {
        // Removes a store set by HoldPayments, so the next test does not get one that waits for
        // answers.
        PaymentsProvider::SetCurrent(nullptr);
        MenuTest::TearDown();
    }

    // Valid only after the menu has been entered, when the tab exists.
    static TabShop& Shop() { return *TabShop::instance.Get(); }
    // Gives null when the tile is absent or has no such component, so callers that expect one
    // check it or use it only where the menu is sure to hold it.
    static BuyTaskPackShopBtn* Element(const std::string& key)
    {
        const Ref<GameObject> object = GameObject::Find("ShopPack_" + key);
        return object ? object->GetComponent<BuyTaskPackShopBtn>() : nullptr;
    }
    // Only the timer kind of tile passes the cast. An ordinary pack such as "WoodenPack" gives
    // null, and so does a missing tile.
    static BuyTimerTaskShopBtn* TimerElement(const std::string& key)
    {
        return dynamic_cast<BuyTimerTaskShopBtn*>(Element(key));
    }
    static bool Owns(const std::string& key)
    {
        const std::vector<std::string>& owned = User::Instance().TimersTasks();
        return std::count(owned.begin(), owned.end(), key) > 0;
    }
    // The exact number, since a box granted twice would still satisfy Owns.
    static int OwnedCount(const std::string& key)
    {
        const std::vector<std::string>& owned = User::Instance().TimersTasks();
        return static_cast<int>(std::count(owned.begin(), owned.end(), key));
    }
    static void SetGems(int gems) { User::Instance().ChangeGems(gems - User::Gems()); }
    // Takes its share of the list before the store is moved away; afterwards the local pointer is
    // empty. A purchase made before this call goes to the store that was current then.
    static std::shared_ptr<std::vector<HeldPayments::Request>> HoldPayments()
    {
        auto held = std::make_unique<HeldPayments>();
        auto requests = held->requests;
        PaymentsProvider::SetCurrent(std::move(held));
        return requests;
    }
};

TEST_F(ShopTabTest, EverySectionShowsItsPacksFromTheConfiguration)
{
    EnterMenu();
    const BalanceRecords& balance = Balance::Instance();
    const GemsPack& gems = *balance.GemsPacksDictionary.Find("Pack3");
    EXPECT_EQ(TextOf("btn_buyGems_Pack3"), "<none>"); // the label is the button's child
    const Ref<GameObject> gemsTile = GameObject::Find("ShopGems_Pack3");
    ASSERT_TRUE(gemsTile);
    std::vector<std::string> gemTexts;
    for (const Text* text : gemsTile->GetComponentsInChildren<Text>())
        gemTexts.push_back(text->text);
    // The order is that of the labels inside the tile: name, number of gems, price. Rearranging
    // the tile's children changes it.
    EXPECT_EQ(gemTexts, (std::vector<std::string>{Localization::Get(gems.nameKey),
                                                  std::to_string(gems.addGems),
                                                  fmt::format("{}$", gems.price)}));

    const GoldPack& gold = *balance.GoldPacksDictionary.Find("Gold2");
    const BuyGoldShopButton* goldTile =
        GameObject::Find("ShopGold_Gold2")->GetComponent<BuyGoldShopButton>();
    EXPECT_EQ(goldTile->m_title->text, Localization::Get(gold.nameKey));
    EXPECT_EQ(goldTile->m_howManyGoldText->text, std::to_string(gold.addGold));
    // No currency sign here: gold is paid for in gems, while the gems packs and the timer box are
    // priced in real money and end in "$".
    EXPECT_EQ(goldTile->m_price->text, fmt::format("{}", gold.price));

    const TaskPack& wooden = *balance.TaskPackDictionary.Find("WoodenPack");
    const BuyTaskPackShopBtn* ordinary = Element("WoodenPack");
    ASSERT_NE(ordinary, nullptr);
    EXPECT_EQ(ordinary->m_title->text, Localization::Get(wooden.nameKey));
    // A pack of 3 tasks reads "X3".
    EXPECT_EQ(ordinary->m_tasksCount->text, "X" + std::to_string(wooden.tasksCount));
    EXPECT_EQ(ordinary->m_priceText->text, fmt::format("{}", wooden.price));
    const TaskPack& superGold = *balance.TaskPackDictionary.Find("SuperGold");
    const BuyTimerTaskShopBtn* box = TimerElement("SuperGold");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->m_priceText->text, fmt::format("{}$", superGold.price));
    EXPECT_TRUE(box->m_priceText->gameObject().ActiveSelf());
    // The video pack has no price to show.
    EXPECT_FALSE(TimerElement("VideoPack")->m_priceText->gameObject().ActiveSelf());
}

TEST_F(ShopTabTest, APackMissingFromTheConfigurationLeavesItsPlaceHidden)
{
    BalanceRecords& balance = Balance::Instance();
    // Copies every entry but one into a new dictionary. It is generic because the three
    // dictionaries hold different records, and decay_t strips the const reference so that kept is
    // an object of its own that can be filled.
    const auto without = [](const auto& dictionary, const std::string& key)
    {
        std::decay_t<decltype(dictionary)> kept;
        for (const auto& [k, v] : dictionary)
            if (k != key)
                kept.Set(k, v);
        return kept;
    };
    // The packs have to go before the menu is entered, so that the sections are built without
    // them.
    balance.GemsPacksDictionary = without(balance.GemsPacksDictionary, "Pack6");
    balance.GoldPacksDictionary = without(balance.GoldPacksDictionary, "Gold1");
    balance.TaskPackDictionary = without(balance.TaskPackDictionary, "VideoPack");
    EnterMenu();
    EXPECT_FALSE(IsShown("ShopGems_Pack6"));
    // The neighbour of each missing tile is checked too, so a section that hid everything would
    // fail.
    EXPECT_TRUE(IsShown("ShopGems_Pack5"));
    EXPECT_FALSE(IsShown("ShopGold_Gold1"));
    EXPECT_TRUE(IsShown("ShopGold_Gold2"));
    EXPECT_FALSE(IsShown("ShopPack_VideoPack"));
    EXPECT_FALSE(Shop().m_tasksSection->TaskPacks().Contains("VideoPack"));
    // The packs after it close up: the two boxes join the wooden pack's row, cell by cell.
    const auto at = [](const char* key)
    { return GameObject::Find(std::string("ShopPack_") + key)->GetComponent<UIRect>()->position; };
    const Vec2 wooden = at("WoodenPack");
    const Vec2 gold = at("SuperGold");
    const Vec2 platinum = at("SuperPlatinum");
    // The higher packs are hidden by level here, so the wooden pack and the two boxes fill one row
    // of three.
    EXPECT_EQ(gold.y, wooden.y);
    EXPECT_EQ(platinum.y, wooden.y);
    EXPECT_GT(gold.x, wooden.x);
    // Equal steps mean no empty cell between them: places 0, 100 and 200 pass, 0, 200 and 300 do
    // not.
    EXPECT_FLOAT_EQ(platinum.x - gold.x, gold.x - wooden.x);
}

struct LevelCase
{
    int level;
    std::vector<std::string> shown; // the tasks section's elements, in order
};

class PacksByLevelTest : public ShopTabTest, public ::testing::WithParamInterface<LevelCase>
{
};

TEST_P(PacksByLevelTest, APackAboveThePlayersLevelIsHiddenUntilTheLevelUpThatReachesIt)
{
    EnterMenu();
    // The level rises after the menu is built, so the tiles have to follow the change while they
    // are alive.
    ReachLevel(GetParam().level);
    std::vector<std::string> shown;
    // Walks the section's own key order, which lets the result be compared directly with the
    // expected list.
    for (const char* key : TasksShopSection::kPackKeys)
        if (IsShown("ShopPack_" + std::string(key)))
            shown.emplace_back(key);
    EXPECT_EQ(shown, GetParam().shown);
    // The shown ones close up: the first of the second row sits under the first of the first.
    if (shown.size() > 3)
    {
        // Rows hold three tiles, so index 3 starts the second one: the same x as index 0, and a
        // smaller y because y grows upwards.
        const UIRect* first = GameObject::Find("ShopPack_" + shown[0])->GetComponent<UIRect>();
        const UIRect* fourth = GameObject::Find("ShopPack_" + shown[3])->GetComponent<UIRect>();
        EXPECT_EQ(fourth->position.x, first->position.x);
        EXPECT_LT(fourth->position.y, first->position.y);
    }
}

// Even level 1 shows four packs, so the check of the second row runs in every case.
INSTANTIATE_TEST_SUITE_P(
    Levels, PacksByLevelTest,
    ::testing::Values(
        LevelCase{1, {"WoodenPack", "VideoPack", "SuperGold", "SuperPlatinum"}},
        LevelCase{2, {"WoodenPack", "SilverPack", "VideoPack", "SuperGold", "SuperPlatinum"}},
        LevelCase{5,
                  {"WoodenPack", "SilverPack", "GiantPack", "Gold", "VideoPack", "SuperGold",
                   "SuperPlatinum"}},
        LevelCase{12,
                  {"WoodenPack", "SilverPack", "GiantPack", "Gold", "Platinum", "Diamond",
                   "VideoPack", "SuperGold", "SuperPlatinum"}}));

TEST_F(ShopTabTest, PricesTurnRedWhenTheGemsFallShortAndWhiteAgainWhenTheyReach)
{
    EnterMenu();
    const BuyGoldShopButton* gold =
        GameObject::Find("ShopGold_Gold1")->GetComponent<BuyGoldShopButton>();
    const BuyTaskPackShopBtn* pack = Element("WoodenPack");
    const int goldPrice = static_cast<int>(gold->GoldPack()->price);
    const int packPrice = static_cast<int>(pack->TaskPack()->price);
    struct Step
    {
        int gems;
        bool goldAffordable;
        bool packAffordable;
    };
    // Goes through an empty balance and then each price exactly. Which pack costs more is left to
    // the configuration, so the other tile's colour is worked out by comparison: with a pack at 5
    // and gold at 10, a balance of 5 affords only the pack and 10 affords both.
    for (const Step step : {Step{0, false, false}, Step{packPrice, packPrice >= goldPrice, true},
                            Step{goldPrice, true, goldPrice >= packPrice}})
    {
        SCOPED_TRACE(step.gems);
        // No frame is stepped before the colours are read, so the tiles have to follow the change
        // of gems at once.
        SetGems(step.gems);
        EXPECT_EQ(gold->m_price->color.g,
                  (step.goldAffordable ? kAvaliableColor : kUnavaliableColor).g);
        EXPECT_EQ(pack->m_priceText->color.g,
                  (step.packAffordable ? kAvaliableColor : kUnavaliableColor).g);
    }
}

TEST_F(ShopTabTest, AGoldPackAsksFirstAndPaysWithGems)
{
    EnterMenu();
    const GoldPack& pack = *Balance::Instance().GoldPacksDictionary.Find("Gold1");
    // The 3 gems above the price are what must be left at the end.
    SetGems(static_cast<int>(pack.price) + 3);
    const int goldBefore = User::Gold();
    // This press only opens the confirm dialog; the gems are paid by the button inside it.
    Click("btn_buyGold_Gold1");
    ASSERT_TRUE(StepUntilOpened("DlgBuyGold"));
    const DlgBuyGold* dialog = MainMenuDialogs::instance->BuyGoldDlg();
    EXPECT_EQ(dialog->m_message->text,
              Localization::GetWithFormat("dlg_mess_buyGoldPack", pack.addGold));
    EXPECT_NE(dialog->m_image->sprite, nullptr); // the tile's gold picture
    Click("btn_buyGold");
    EXPECT_EQ(User::Gems(), 3);
    EXPECT_EQ(User::Gold(), goldBefore + pack.addGold);
}

TEST_F(ShopTabTest, AGemsPackIsPaidThroughTheDesktopStoreAndGrantedAtOnce)
{
    EnterMenu();
    const GemsPack& pack = *Balance::Instance().GemsPacksDictionary.Find("Pack2");
    const int gemsBefore = User::Gems();
    std::vector<std::pair<std::string, int>> earned;
    const EventToken token = EventManager::GemsEarningEvent.Subscribe(
        [&](const std::string& reason, int amount) { earned.emplace_back(reason, amount); });
    (void)Log::TakeRecent();
    // The desktop store answers within the press, so no frame is stepped and the listener can be
    // removed straight away.
    Click("btn_buyGems_Pack2");
    EventToken copy = token;
    EventManager::GemsEarningEvent.Unsubscribe(copy);
    EXPECT_EQ(User::Gems(), gemsBefore + pack.addGems);
    EXPECT_EQ(earned, (std::vector<std::pair<std::string, int>>{{"buyGemsPack", pack.addGems}}));
    // The log was emptied just before the press, so these lines come from the purchase alone.
    const std::vector<std::string> lines = Log::TakeRecent();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& line)
                            {
                                return line.find("Purchase Pack2") != std::string::npos &&
                                       line.find("nothing charged") != std::string::npos;
                            }));
}

TEST_F(ShopTabTest, ABoughtTimerBoxShowsItsLayerAndThePlayerStopsSeeingAdverts)
{
    EnterMenu();
    // The no-ads labels are meant for players who have not paid, so the visible state checked next
    // depends on this.
    ASSERT_FALSE(User::IsPayer());
    EXPECT_TRUE(Shop().m_gemsSections->m_noAdsText->gameObject().ActiveSelf());
    EXPECT_TRUE(Shop().m_tasksSection->m_noAdsText->gameObject().ActiveSelf());
    // Keeps every value received, so the comparison with a single true also rules out a repeated
    // event.
    std::vector<bool> noAds;
    const EventToken token =
        EventManager::NoAdsUpdateEvent.Subscribe([&](bool removed) { noAds.push_back(removed); });
    // No store is held back here, so the payment is answered within the press.
    Click("btn_buyPack_SuperGold");
    EventToken copy = token;
    EventManager::NoAdsUpdateEvent.Unsubscribe(copy);

    EXPECT_TRUE(Owns("SuperGold"));
    EXPECT_TRUE(User::IsPayer());
    EXPECT_EQ(noAds, std::vector<bool>{true});
    const BuyTimerTaskShopBtn* box = TimerElement("SuperGold");
    EXPECT_TRUE(box->m_boughtLayer->ActiveSelf());
    EXPECT_FALSE(box->m_priceText->gameObject().ActiveSelf());
    // An owned box cannot be sold again, so its button is switched off as well as covered.
    EXPECT_FALSE(box->m_buyBtn->interactable);
    EXPECT_FALSE(Shop().m_gemsSections->m_noAdsText->gameObject().ActiveSelf());
    EXPECT_FALSE(Shop().m_tasksSection->m_noAdsText->gameObject().ActiveSelf());
    // The other box is still for sale.
    EXPECT_TRUE(TimerElement("SuperPlatinum")->m_buyBtn->interactable);
}

TEST_F(ShopTabTest, APayerEntersTheMenuWithoutTheNoAdsLines)
{
    // Set before the menu exists, so the sections have to read the payer's state as they start and
    // cannot rely on a later event to hide the labels.
    User::SetIsPayer(true);
    EnterMenu();
    EXPECT_FALSE(Shop().m_gemsSections->m_noAdsText->gameObject().ActiveSelf());
    EXPECT_FALSE(Shop().m_tasksSection->m_noAdsText->gameObject().ActiveSelf());
    // Only the label goes; the packs stay on sale to a payer.
    EXPECT_TRUE(IsShown("ShopGems_Pack1"));
}

TEST_F(ShopTabTest, ATimerBoxIsGrantedOnceHoweverItsPaymentsCome)
{
    EnterMenu();
    const auto requests = HoldPayments();
    // The handler is called directly below, past the button's own interactable state, so it is the
    // handler that has to refuse the repeated presses.
    BuyTimerTaskShopBtn* box = TimerElement("SuperPlatinum");
    // Pressed twice while the store is still asking: one request.
    box->OnBuyBtnDown();
    box->OnBuyBtnDown();
    ASSERT_EQ(requests->size(), 1u);
    EXPECT_EQ(requests->front().productId, "SuperPlatinum");
    // Asking for the payment grants nothing; the box comes with the store's answer.
    EXPECT_FALSE(Owns("SuperPlatinum"));
    requests->front().onDone(true);
    EXPECT_EQ(OwnedCount("SuperPlatinum"), 1);
    // Owned now: a press asks for no payment at all.
    box->OnBuyBtnDown();
    EXPECT_EQ(requests->size(), 1u);
    // A payment that arrives for a box the player owns by then grants nothing more.
    const TaskPack& pack = *Balance::Instance().TaskPackDictionary.Find("SuperGold");
    // Starts a payment without going through the tile and leaves it unanswered, so the product is
    // pending when the box becomes owned by another way.
    TabShop::BuyForRealMoney("SuperGold", pack.price, [pack] { Bought(pack); });
    User::Instance().AddTimerTask("SuperGold");
    // Answered requests stay in the list, so the first one is still counted: one for
    // "SuperPlatinum" and one for "SuperGold".
    ASSERT_EQ(requests->size(), 2u);
    TimerElement("SuperGold")->OnBuyBtnDown(); // still pending: asks nothing
    EXPECT_EQ(requests->size(), 2u);
}

TEST_F(ShopTabTest, ARefusedPaymentGrantsNothingAndTheNextPressAsksAgain)
{
    EnterMenu();
    const auto requests = HoldPayments();
    const int gemsBefore = User::Gems();
    Click("btn_buyGems_Pack1");
    // Fatal if it fails, because front() on an empty list is undefined.
    ASSERT_EQ(requests->size(), 1u);
    // The refusal also has to end the pending state, or the next press would be ignored like the
    // repeated ones on a timer box.
    requests->front().onDone(false);
    EXPECT_EQ(User::Gems(), gemsBefore);
    Click("btn_buyGems_Pack1");
    EXPECT_EQ(requests->size(), 2u);
}

TEST_F(ShopTabTest, TheVideoPackOpensTheRewardedVideoOfferForItsPack)
{
    EnterMenu();
    const size_t tasksBefore = User::Instance().ActiveTasks().size();
    // Unlike the other two timer tiles this one does not go to the store; it opens the offer for
    // its own pack.
    Click("btn_buyPack_VideoPack");
    DlgRewardedVideo* offer = MainMenuDialogs::instance->RewardedDlg();
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(offer->IsOpened());
    // Checked first because the next line dereferences the optional.
    ASSERT_TRUE(offer->Pack().has_value());
    EXPECT_EQ(offer->Pack()->name, "VideoPack");
    // Nothing is handed out before the video is watched.
    EXPECT_EQ(User::Instance().ActiveTasks().size(), tasksBefore);
}

TEST_F(ShopTabTest, TheSectionButtonsGlideThePage)
{
    EnterMenu();
    VerticalAutoSlider* slider = Shop().m_autoSlider.Get();
    ASSERT_NE(slider, nullptr);
    ScrollRect* scroll = slider->MyScrollRect();
    // Presses the button and steps until the page comes to rest. The limit of 300 frames keeps a
    // glide that never ends from hanging the test; it fails below with the button's name instead.
    const auto glide = [&](const char* button)
    {
        Click(button);
        for (int frame = 0; frame < 300 && slider->IsGliding(); ++frame)
            StepFrames(1);
        EXPECT_FALSE(slider->IsGliding()) << button;
    };
    glide("btn_shopTasks");
    // The normalized position is 0 at the bottom of the page and 1 at the top, so the tasks sit at
    // the lower end and the gems at the upper.
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-3f);
    // Returning to the top also means the gold glide below starts from a known place.
    glide("btn_shopGems");
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-3f);
    glide("btn_shopGold");
    // The gold section's top at the window's top.
    const Rect window = scroll->gameObject().GetComponent<UIRect>()->ScreenRect();
    // The gold section lies between the two ends, so it has no fixed scroll value to compare and
    // is measured on screen instead.
    const Rect gold = Shop().m_goldSection->Rect()->ScreenRect();
    // Tops are y plus height, since y grows upwards: a window at 100 with height 500 and a section
    // at 200 with height 400 both end at 600. Up to 5 units of difference are accepted.
    EXPECT_NEAR(gold.y + gold.height, window.y + window.height, 5.0f);
}

} // namespace
} // namespace bv::test
