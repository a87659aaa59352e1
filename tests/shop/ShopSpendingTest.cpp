// The shop's spending through the real menu: each purchase with a balance exactly at its price
// and one short of it, decimal prices, the speed-up of a box at the end of its wait and
// without the server's clock, a feature level that brings a task, and presses that come twice.
#include "menus/MenuFixture.h"

#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "foundation/RunState.h"
#include "hud/DlgAbstract.h"
#include "menus/MainMenuDialogs.h"
#include "menus/TabsController.h"
#include "progression/Balance.h"
#include "progression/Feature.h"
#include "progression/FeatureRules.h"
#include "progression/TaskPackRules.h"
#include "progression/User.h"
#include "services/Localization.h"
#include "shop/DlgBuyTaskPack.h"
#include "shop/DlgGoToShop.h"
#include "shop/DlgSpeedUpTimerTask.h"
#include "shop/ShopColors.h"
#include "shop/TabShop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace bv::test
{
namespace
{

// Sets a balance, opens a dialog by firing its open event, presses the confirm button and compares
// what the player holds with what was reported; features are bought by a direct call to the shop.
// ShopSpendingTest supplies the balance setters and a clock driven by s_now, which starts each
// test at this value so that box end times are exact offsets from it. PurchaseLog records the
// purchase events while it lives, and is created after the balance is set so that the setup stays
// out of its lists. The parameterised fixtures run one test body over a table of cases, with
// Purchase choosing the dialog, the price and the expected result.
constexpr int64_t kNow = 1'900'000'000;

/// Everything the purchase reports, collected while it lives.
class PurchaseLog
{
public:
    // The order of the tokens matters: the destructor matches them to their events by index, from
    // 0 for the purchase event to 4 for the go-to-shop one. A new subscription has to be added at
    // the same place in both.
    PurchaseLog()
    {
        m_tokens.push_back(
            EventManager::SuccessfulPurchaseEvent.Subscribe([this] { ++purchases; }));
        m_tokens.push_back(EventManager::TimerHasBeenSpeedUppedEvent.Subscribe(
            [this](const TaskPack& pack) { spedUp.push_back(pack.name); }));
        m_tokens.push_back(EventManager::GemsSpendingEvent.Subscribe(
            [this](const std::string& reason, int amount) { gems.emplace_back(reason, amount); }));
        m_tokens.push_back(EventManager::CoinsSpendingEvent.Subscribe(
            [this](const std::string& reason, int amount) { coins.emplace_back(reason, amount); }));
        m_tokens.push_back(EventManager::GoToShopEvenet.Subscribe([this](const std::string& source)
                                                                  { toShop.push_back(source); }));
    }
    // The callbacks hold this, so every subscription has to end with the object; a later purchase
    // would otherwise write into destroyed lists.
    ~PurchaseLog()
    {
        EventManager::SuccessfulPurchaseEvent.Unsubscribe(m_tokens[0]);
        EventManager::TimerHasBeenSpeedUppedEvent.Unsubscribe(m_tokens[1]);
        EventManager::GemsSpendingEvent.Unsubscribe(m_tokens[2]);
        EventManager::CoinsSpendingEvent.Unsubscribe(m_tokens[3]);
        EventManager::GoToShopEvenet.Unsubscribe(m_tokens[4]);
    }
    // A copy would hold the same tokens and unsubscribe them a second time, while the callbacks
    // went on writing to the first object.
    PurchaseLog(const PurchaseLog&) = delete;
    PurchaseLog& operator=(const PurchaseLog&) = delete;

    int purchases = 0;
    std::vector<std::string> spedUp;
    // Reason and amount in order of arrival. Comparing with a list of one entry therefore checks
    // the reason, the amount and that there was no second charge.
    std::vector<std::pair<std::string, int>> gems;
    std::vector<std::pair<std::string, int>> coins;
    // The source text each go-to-shop event carries, such as "Attempt_to_buy: feature".
    std::vector<std::string> toShop;

private:
    std::vector<EventToken> m_tokens;
};

class ShopSpendingTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // Comes after the base set-up and before any test enters the menu, so the menu starts with
        // a connected clock.
        SetClock(true);
    }

    // Static, so the installed clock reads its current value at each call: a test moves time on by
    // assigning to it, without installing the clock again.
    static inline int64_t s_now = kNow;

    // Also puts s_now back to kNow, so time moved on earlier is lost. Disconnected, the clock
    // answers 0 for the time as well as false for the connection.
    static void SetClock(bool connected)
    {
        s_now = kNow;
        RunState::Current().clock.appTime = [connected] { return connected ? s_now : 0; };
        RunState::Current().clock.isConnected = [connected] { return connected; };
    }
    // ChangeGems takes a difference, not a total: with 7 gems held, SetGems(5) passes 5 - 7 = -2.
    // SetGold works the same way.
    static void SetGems(int gems) { User::Instance().ChangeGems(gems - User::Gems()); }
    static void SetGold(int gold) { User::Instance().ChangeGold(gold - User::Gold()); }
    // The key has to exist, since the result of Find is dereferenced at once. The reference is to
    // the shared configuration record, so a test that alters a pack takes a copy first.
    static const TaskPack& Pack(const std::string& key)
    {
        return *Balance::Instance().TaskPackDictionary.Find(key);
    }
    static const GoldPack& GoldPackOf(const std::string& key)
    {
        return *Balance::Instance().GoldPacksDictionary.Find(key);
    }
    // Finds the game by name and then the feature under that game's id. The record is the live
    // one: buying it or calling SetLevel changes what the next lookup sees.
    static Feature& FeatureOf(const std::string& game, const std::string& name)
    {
        return *Balance::Instance().FindFeature(Balance::Instance().FindGame(game)->id, name);
    }
    static size_t TaskCount() { return User::Instance().ActiveTasks().size(); }
    /// The section the go-to-shop dialog names, empty while it is closed.
    static std::string GoToShopSection()
    {
        const DlgGoToShop* dialog = MainMenuDialogs::instance->GoToShop();
        return dialog && dialog->IsOpened() ? dialog->Section() : std::string();
    }
};

// --- A balance at the price and one short -------------------------------------------------

enum class Purchase
{
    TaskPack, // "SilverPack" through its confirm dialog
    GoldPack, // "Gold2" through its confirm dialog
    SpeedUp,  // the "Wooden" box half an hour before its end
    Feature,  // Korvid's combo, first level
};

// One row of the table. The section and source are read only when the balance falls short, so rows
// at the price leave them empty.
struct BalanceCase
{
    // Becomes part of the test's name, so it has to be unique in the table and made of letters,
    // digits and underscores only.
    const char* name;
    Purchase purchase;
    int shortBy; // 0: the balance is exactly the price
    // Names the currency that ran out, not the goods wanted: a gold pack one gem short leads to
    // "Gems".
    const char* section;
    const char* source;
};

class BalanceAtPriceTest : public ShopSpendingTest,
                           public ::testing::WithParamInterface<BalanceCase>
{
};

// Reads the price, sets the balance and buys. A balance at the price checks the goods and the
// single report, then returns; one short goes on to check that nothing moved and follows the
// go-to-shop dialog to the shop tab.
TEST_P(BalanceAtPriceTest, PaysExactlyThePriceOrChangesNothingAndOffersTheRightSection)
{
    const BalanceCase& c = GetParam();
    EnterMenu();
    const TaskPack& silver = Pack("SilverPack");
    const GoldPack& gold = GoldPackOf("Gold2");
    const TaskPack& wooden = Pack("Wooden");
    Feature& combo = FeatureOf("Korvid", "Combo");
    // Set for every row, not just the speed-up, because the checks for a refused purchase compare
    // this end time whatever was being bought.
    TaskPackRules::SetEndTimerUnixTime(wooden, kNow + 1800);

    int price = 0;
    switch (c.purchase)
    {
    case Purchase::TaskPack:
        // The price is a decimal in the record, so the cast gives the true price only while the
        // configured one is whole. DecimalPriceTest covers the other case.
        price = static_cast<int>(silver.price);
        break;
    case Purchase::GoldPack:
        price = static_cast<int>(gold.price);
        break;
    case Purchase::SpeedUp:
        // Depends on the time left. The clock stands still in this test, so the price read here is
        // also the one shown and charged later.
        price = TaskPackRules::GetSpeedUpPrice(wooden);
        break;
    case Purchase::Feature:
        price = combo.CurrentPrice();
        break;
    }
    // At a price of zero the short case would ask for a balance of -1 and the exact case would
    // prove nothing.
    ASSERT_GT(price, 0);
    const bool paysGold = c.purchase == Purchase::Feature;
    // Only the currency that pays is set. A price of 20 with shortBy 1 leaves 19.
    paysGold ? SetGold(price - c.shortBy) : SetGems(price - c.shortBy);
    // Read after the balance is set, so these are the values a refused purchase has to leave
    // behind.
    const int goldBefore = User::Gold();
    const int gemsBefore = User::Gems();
    const size_t tasksBefore = TaskCount();

    PurchaseLog log;
    switch (c.purchase)
    {
    case Purchase::TaskPack:
        EventManager::OpenDlgBuyTaskPackBtnClick.SafeInvoke(silver, false);
        ASSERT_TRUE(StepUntilOpened("DlgBuyTaskPack"));
        Click("btn_buyTaskPack");
        break;
    case Purchase::GoldPack:
        EventManager::OpenDlgBuyGoldBtnDown.SafeInvoke(gold, nullptr, false);
        ASSERT_TRUE(StepUntilOpened("DlgBuyGold"));
        Click("btn_buyGold");
        break;
    case Purchase::SpeedUp:
        EventManager::OpenDlgSpeedUpTimerTaskBtnDown.SafeInvoke(wooden);
        ASSERT_TRUE(StepUntilOpened("DlgSpeedUpTimerTask"));
        EXPECT_EQ(TextOf("txt_btn_speedUp"), std::to_string(price));
        Click("btn_speedUp");
        break;
    case Purchase::Feature:
        // A feature has no confirm dialog in this test, so there is nothing to wait for or click.
        TabShop::BuyFeature(combo, false);
        break;
    }
    StepFrames(1);

    if (c.shortBy == 0)
    {
        EXPECT_EQ(paysGold ? User::Gold() : User::Gems(), 0);
        // An affordability check that wanted more than the price, instead of at least the price,
        // would open this dialog here.
        EXPECT_EQ(GoToShopSection(), "");
        EXPECT_TRUE(log.toShop.empty());
        switch (c.purchase)
        {
        case Purchase::TaskPack:
            EXPECT_EQ(TaskCount(), tasksBefore + silver.tasksCount);
            EXPECT_EQ(log.gems, (std::vector<std::pair<std::string, int>>{{"buyTaskPack", price}}));
            EXPECT_EQ(log.purchases, 1);
            break;
        case Purchase::GoldPack:
            EXPECT_EQ(User::Gold(), goldBefore + gold.addGold);
            EXPECT_EQ(log.gems, (std::vector<std::pair<std::string, int>>{{"buyGoldPack", price}}));
            EXPECT_EQ(log.purchases, 1);
            break;
        case Purchase::SpeedUp:
            // The end of the wait moves from kNow + 1800 to the present moment; it is not cleared.
            EXPECT_EQ(TaskPackRules::EndTimerUnixTime(wooden), kNow);
            EXPECT_EQ(log.spedUp, std::vector<std::string>{"Wooden"});
            EXPECT_EQ(log.gems,
                      (std::vector<std::pair<std::string, int>>{{"speedUpTimer", price}}));
            EXPECT_EQ(log.purchases, 0); // a speed-up is not a purchase
            break;
        case Purchase::Feature:
            EXPECT_EQ(combo.CurrentLevel(), 1);
            // The reason is built from the number 1 and the feature's id, so an id of 7 is
            // reported as "Feature[1_7]".
            EXPECT_EQ(log.coins, (std::vector<std::pair<std::string, int>>{
                                     {"Feature[1_" + std::to_string(combo.id) + "]", price}}));
            EXPECT_EQ(log.purchases, 1);
            break;
        }
        // Everything below belongs to the short balance.
        return;
    }

    // Both currencies and all the goods are compared in every row, so a charge in the wrong
    // currency or a grant of the wrong thing would show too.
    EXPECT_EQ(User::Gold(), goldBefore);
    EXPECT_EQ(User::Gems(), gemsBefore);
    EXPECT_EQ(TaskCount(), tasksBefore);
    EXPECT_EQ(log.purchases, 0);
    EXPECT_TRUE(log.spedUp.empty());
    EXPECT_TRUE(log.gems.empty());
    EXPECT_TRUE(log.coins.empty());
    EXPECT_EQ(combo.CurrentLevel(), 0);
    EXPECT_EQ(TaskPackRules::EndTimerUnixTime(wooden), kNow + 1800);
    ASSERT_TRUE(StepUntilOpened("DlgGoToShop"));
    EXPECT_EQ(GoToShopSection(), c.section);
    EXPECT_EQ(MainMenuDialogs::instance->GoToShop()->m_description->text,
              Localization::Get(std::string(c.section) == "Gold" ? "dlg_goToShop_gold"
                                                                 : "dlg_goToShop_gems"));
    Click("btn_goToShop");
    // The source is reported when the player accepts the trip to the shop, and exactly once.
    EXPECT_EQ(log.toShop, std::vector<std::string>{c.source});
    EXPECT_FALSE(DlgAbstract::IsAnyDlgOpen());
    EXPECT_EQ(TabsController::instance->ActiveTabIndex(), TabsController::kShopTab);
}

// Each purchase appears with shortBy 0 and 1, which puts one case on either side of the
// affordability check. The lambda names each test after its row.
INSTANTIATE_TEST_SUITE_P(
    Purchases, BalanceAtPriceTest,
    ::testing::Values(
        BalanceCase{"TaskPackAtPrice", Purchase::TaskPack, 0, "", ""},
        BalanceCase{"TaskPackOneShort", Purchase::TaskPack, 1, "Gems", "Attempt_to_buy: tasksPack"},
        BalanceCase{"GoldPackAtPrice", Purchase::GoldPack, 0, "", ""},
        BalanceCase{"GoldPackOneShort", Purchase::GoldPack, 1, "Gems", "Attempt_to_buy: goldPack"},
        BalanceCase{"SpeedUpAtPrice", Purchase::SpeedUp, 0, "", ""},
        BalanceCase{"SpeedUpOneShort", Purchase::SpeedUp, 1, "Gems",
                    "Attempt_to_buy: speedUpTimer"},
        BalanceCase{"FeatureAtPrice", Purchase::Feature, 0, "", ""},
        BalanceCase{"FeatureOneShort", Purchase::Feature, 1, "Gold", "Attempt_to_buy: feature"}),
    [](const ::testing::TestParamInfo<BalanceCase>& info) { return std::string(info.param.name); });

// --- Decimal prices -----------------------------------------------------------------------

struct DecimalCase
{
    const char* name;
    int gems;
    // Also decides the expected colour of the price and whether the go-to-shop dialog opens.
    bool bought;
    int gemsAfter;
};

class DecimalPriceTest : public ShopSpendingTest, public ::testing::WithParamInterface<DecimalCase>
{
};

// The balance is compared with the decimal price, but the charge drops the fraction. Two gems are
// less than 2.5, so the purchase is refused and 2 remain; three are enough, 2 are taken and 3 - 2
// = 1 remains.
TEST_P(DecimalPriceTest, APackAtTwoAndAHalfGemsNeedsThreeAndTakesTwo)
{
    EnterMenu();
    // A copy, so the changed price stays out of the shared configuration. The dialog works from
    // the pack the event carries, which is why it shows 2.5.
    TaskPack pack = Pack("WoodenPack");
    pack.price = 2.5;
    SetGems(GetParam().gems);
    const size_t tasksBefore = TaskCount();
    EventManager::OpenDlgBuyTaskPackBtnClick.SafeInvoke(pack, false);
    ASSERT_TRUE(StepUntilOpened("DlgBuyTaskPack"));
    EXPECT_EQ(TextOf("txt_btn_buyTaskPack"), "2.5");
    const Color shown = MainMenuDialogs::instance->BuyTaskPackDlg()->m_price->color;
    // The green channel alone tells the two colours apart.
    EXPECT_EQ(shown.g, GetParam().bought ? kAvaliableColor.g : kUnavaliableColor.g);
    Click("btn_buyTaskPack");
    EXPECT_EQ(User::Gems(), GetParam().gemsAfter);
    EXPECT_EQ(TaskCount(), tasksBefore + (GetParam().bought ? pack.tasksCount : 0));
    EXPECT_EQ(GoToShopSection(), GetParam().bought ? "" : "Gems");
}

INSTANTIATE_TEST_SUITE_P(Gems, DecimalPriceTest,
                         ::testing::Values(DecimalCase{"TwoGems", 2, false, 2},
                                           DecimalCase{"ThreeGems", 3, true, 1}),
                         [](const ::testing::TestParamInfo<DecimalCase>& info)
                         { return std::string(info.param.name); });

TEST_F(ShopSpendingTest, APackThatDrawsNoTasksTakesNoGems)
{
    EnterMenu();
    TaskPack pack = Pack("WoodenPack");
    // No level can be drawn: a configuration fault, not the player's.
    pack.dropChanceTaskLvl_1 = pack.dropChanceTaskLvl_2 = pack.dropChanceTaskLvl_3 = 0;
    pack.dropChanceTaskLvl_4 = pack.dropChanceTaskLvl_5 = 0;
    // A balance above zero, so that a charge would show as a change.
    SetGems(50);
    const size_t tasksBefore = TaskCount();
    PurchaseLog log;
    // The draw has to come before the charge: taken the other way round, the gems would be gone
    // when the pack turned out empty.
    TabShop::BuyTaskPack(pack, false);
    EXPECT_EQ(User::Gems(), 50);
    EXPECT_EQ(TaskCount(), tasksBefore);
    EXPECT_EQ(log.purchases, 0);
    EXPECT_TRUE(log.gems.empty());
}

// --- Speed-up at the end of the wait and without the clock --------------------------------

TEST_F(ShopSpendingTest, SpeedingUpATimerThatHasJustEndedCostsNothingAndSucceeds)
{
    EnterMenu();
    const TaskPack& wooden = Pack("Wooden");
    // The boundary itself: the end equals the present time, so zero seconds are left and the price
    // is 0.
    TaskPackRules::SetEndTimerUnixTime(wooden, kNow);
    SetGems(5);
    PurchaseLog log;
    EventManager::OpenDlgSpeedUpTimerTaskBtnDown.SafeInvoke(wooden);
    ASSERT_TRUE(StepUntilOpened("DlgSpeedUpTimerTask"));
    EXPECT_EQ(TextOf("txt_btn_speedUp"), "0");
    Click("btn_speedUp");
    EXPECT_EQ(User::Gems(), 5);
    EXPECT_EQ(TaskPackRules::EndTimerUnixTime(wooden), kNow);
    EXPECT_EQ(log.spedUp, std::vector<std::string>{"Wooden"});
    // A free speed-up is still reported as spending, with an amount of 0, so listeners see it like
    // a paid one.
    EXPECT_EQ(log.gems, (std::vector<std::pair<std::string, int>>{{"speedUpTimer", 0}}));
    EXPECT_FALSE(DlgAbstract::IsAnyDlgOpen());
}

TEST_F(ShopSpendingTest, WithoutTheServersClockASpeedUpChargesNothingAndSaysWhy)
{
    EnterMenu();
    const TaskPack& wooden = Pack("Wooden");
    TaskPackRules::SetEndTimerUnixTime(wooden, kNow + 1800);
    const int price = TaskPackRules::GetSpeedUpPrice(wooden);
    // Ten gems above the price, so a shortage of gems cannot be the reason for the refusal.
    SetGems(price + 10);
    EventManager::OpenDlgSpeedUpTimerTaskBtnDown.SafeInvoke(wooden);
    ASSERT_TRUE(StepUntilOpened("DlgSpeedUpTimerTask"));
    // The clock drops while the offer is open.
    SetClock(false);
    PurchaseLog log;
    Click("btn_speedUp");
    EXPECT_EQ(User::Gems(), price + 10);
    // The disconnected clock answers 0, so an end time taken from it would have replaced this one.
    EXPECT_EQ(TaskPackRules::EndTimerUnixTime(wooden), kNow + 1800);
    EXPECT_TRUE(log.spedUp.empty());
    EXPECT_TRUE(log.gems.empty());
    EXPECT_EQ(ShortMessage(), Localization::Get("phrase_checkInternet"));
}

TEST_F(ShopSpendingTest, TheSpeedUpPriceFallsWhileTheOfferIsOpenAndThePressPaysTheLowerOne)
{
    EnterMenu();
    const TaskPack& wooden = Pack("Wooden");
    TaskPackRules::SetEndTimerUnixTime(wooden, kNow + 3000);
    const int opened = TaskPackRules::GetSpeedUpPrice(wooden);
    // Holding exactly the opening price makes the charge visible: paying that price would leave 0,
    // paying the later one leaves the difference.
    SetGems(opened);
    EventManager::OpenDlgSpeedUpTimerTaskBtnDown.SafeInvoke(wooden);
    ASSERT_TRUE(StepUntilOpened("DlgSpeedUpTimerTask"));
    EXPECT_EQ(TextOf("txt_btn_speedUp"), std::to_string(opened));
    s_now = kNow + 2000; // the wait runs on
    const int later = TaskPackRules::GetSpeedUpPrice(wooden);
    // If both moments cost the same, the checks below could not tell which price was charged.
    ASSERT_LT(later, opened);
    // One frame is enough, because the open dialog works out its price again without being asked.
    StepFrames(1);
    EXPECT_EQ(TextOf("txt_btn_speedUp"), std::to_string(later));
    Click("btn_speedUp");
    EXPECT_EQ(User::Gems(), opened - later);
    // The end is the time of the press, not the time the offer was opened.
    EXPECT_EQ(TaskPackRules::EndTimerUnixTime(wooden), kNow + 2000);
}

TEST_F(ShopSpendingTest, TheSpeedUpOfferSaysWhenItIsLeftWithoutPaying)
{
    EnterMenu();
    const TaskPack& wooden = Pack("Wooden");
    TaskPackRules::SetEndTimerUnixTime(wooden, kNow + 1800);
    int leftWithout = 0;
    const EventToken token =
        EventManager::CloseSpeedUpDlgBtnDownEvent.Subscribe([&] { ++leftWithout; });
    struct Exit
    {
        const char* how;
        int expected;
    };
    // The speed-up goes last because it ends the box's wait; the two exits before it leave the end
    // time alone.
    for (const Exit exit : {Exit{"cross", 1}, Exit{"back key", 1}, Exit{"speed-up", 0}})
    {
        SCOPED_TRACE(exit.how);
        SetGems(1000);
        // Counted afresh for each exit, so a round that reports twice fails by itself.
        leftWithout = 0;
        EventManager::OpenDlgSpeedUpTimerTaskBtnDown.SafeInvoke(wooden);
        ASSERT_TRUE(StepUntilOpened("DlgSpeedUpTimerTask"));
        // A std::string, so the comparisons below are of text and not of pointers.
        const std::string how = exit.how;
        if (how == "cross")
            MainMenuDialogs::instance->SpeedUpTimerTaskDlg()->CloseBtn()->Click();
        else if (how == "back key")
            MainMenuDialogs::instance->OnBackKey();
        else
            Click("btn_speedUp");
        EXPECT_FALSE(DlgAbstract::IsAnyDlgOpen());
        EXPECT_EQ(leftWithout, exit.expected);
    }
    EventToken copy = token;
    // The callback refers to a local counter, so the subscription must not outlive this function.
    EventManager::CloseSpeedUpDlgBtnDownEvent.Unsubscribe(copy);
}

// --- Features -----------------------------------------------------------------------------

TEST_F(ShopSpendingTest, AFeatureLevelWithATaskClosesEveryDialogAndAddsTheTask)
{
    EnterMenu();
    Feature& combo = FeatureOf("Korvid", "Combo");
    // The last check reads the first id of this optional list, so it has to be there.
    ASSERT_TRUE(combo.taskIDs.has_value());
    // The surplus of 100 is what must remain afterwards.
    SetGold(combo.CurrentPrice() + 100);
    // Two dialogs over each other, as the features screen leaves them.
    EventManager::OpenDlgBuyGoldBtnDown.SafeInvoke(GoldPackOf("Gold1"), nullptr, false);
    EventManager::OpenDlgBuyTaskPackBtnClick.SafeInvoke(Pack("WoodenPack"), false);
    // Two open dialogs are the point of the setup: with one, closing only the topmost would pass
    // as well.
    ASSERT_EQ(DlgAbstract::ActiveScreens().size(), 2u);
    const size_t tasksBefore = TaskCount();

    TabShop::BuyFeature(combo, false);

    EXPECT_FALSE(DlgAbstract::IsAnyDlgOpen());
    EXPECT_EQ(User::Gold(), 100);
    ASSERT_EQ(TaskCount(), tasksBefore + 1);
    const std::vector<Task>& tasks = User::Instance().ActiveTasks();
    // Looks for the task by id, so its place in the list does not matter.
    EXPECT_TRUE(std::any_of(tasks.begin(), tasks.end(),
                            [&](const Task& task) { return task.id == combo.taskIDs->front(); }));
}

TEST_F(ShopSpendingTest, AFeatureAtItsLastLevelIsNotSoldAgain)
{
    EnterMenu();
    Feature& combo = FeatureOf("Korvid", "Combo");
    // The level counts the values already bought, so a feature with three values is at its last
    // level when the level is 3.
    combo.SetLevel(static_cast<int>(combo.values->size()));
    ASSERT_TRUE(combo.IsLastLevel());
    SetGold(500);
    const size_t tasksBefore = TaskCount();
    PurchaseLog log;
    // The last level has to be recognised before any gold is taken or a task added.
    TabShop::BuyFeature(combo, false);
    EXPECT_EQ(User::Gold(), 500);
    EXPECT_EQ(log.purchases, 0);
    EXPECT_TRUE(log.coins.empty());
    EXPECT_EQ(TaskCount(), tasksBefore);
    EXPECT_EQ(combo.CurrentLevel(), static_cast<int>(combo.values->size()));
}

// --- Presses that come twice --------------------------------------------------------------

struct TwiceCase
{
    const char* name;
    Purchase purchase;
};

class PressedTwiceTest : public ShopSpendingTest, public ::testing::WithParamInterface<TwiceCase>
{
};

// Clicks the same button twice with no frame in between, so the second press arrives before the
// menu has had a frame to react to the first.
TEST_P(PressedTwiceTest, GrantsAndChargesOnce)
{
    EnterMenu();
    const TaskPack& silver = Pack("SilverPack");
    const GoldPack& gold = GoldPackOf("Gold1");
    const TaskPack& wooden = Pack("Wooden");
    TaskPackRules::SetEndTimerUnixTime(wooden, kNow + 1800);
    // Meant to cover two purchases. With gems for one only, the second press would be refused for
    // want of gems and a missing guard would stay hidden.
    SetGems(1000);
    const int goldBefore = User::Gold();
    const size_t tasksBefore = TaskCount();
    std::string dialog;
    std::string button;
    int price = 0;
    switch (GetParam().purchase)
    {
    case Purchase::TaskPack:
        EventManager::OpenDlgBuyTaskPackBtnClick.SafeInvoke(silver, false);
        dialog = "DlgBuyTaskPack";
        button = "btn_buyTaskPack";
        price = static_cast<int>(silver.price);
        break;
    case Purchase::GoldPack:
        EventManager::OpenDlgBuyGoldBtnDown.SafeInvoke(gold, nullptr, false);
        dialog = "DlgBuyGold";
        button = "btn_buyGold";
        price = static_cast<int>(gold.price);
        break;
    case Purchase::SpeedUp:
    // The table below has no Feature row; it shares this branch so that the switch covers every
    // value.
    case Purchase::Feature:
        EventManager::OpenDlgSpeedUpTimerTaskBtnDown.SafeInvoke(wooden);
        dialog = "DlgSpeedUpTimerTask";
        button = "btn_speedUp";
        price = TaskPackRules::GetSpeedUpPrice(wooden);
        break;
    }
    ASSERT_TRUE(StepUntilOpened(dialog));
    // Looked up once and kept, because a lookup by name after the first press might no longer find
    // the button.
    Button* press = EventSystem::FindButton(button);
    ASSERT_NE(press, nullptr);
    PurchaseLog log;
    press->Click();
    press->Click();
    StepFrames(1);
    EXPECT_EQ(User::Gems(), 1000 - price);
    // Counts reports as well as gems, so a second one would show even with an amount of 0.
    EXPECT_EQ(log.gems.size(), 1u);
    switch (GetParam().purchase)
    {
    case Purchase::TaskPack:
        EXPECT_EQ(TaskCount(), tasksBefore + silver.tasksCount);
        break;
    case Purchase::GoldPack:
        EXPECT_EQ(User::Gold(), goldBefore + gold.addGold);
        break;
    default:
        // The end time could not show a repeat, since both presses would set it to the same
        // moment; the number of reports can.
        EXPECT_EQ(log.spedUp.size(), 1u);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, PressedTwiceTest,
                         ::testing::Values(TwiceCase{"TaskPack", Purchase::TaskPack},
                                           TwiceCase{"GoldPack", Purchase::GoldPack},
                                           TwiceCase{"SpeedUp", Purchase::SpeedUp}),
                         [](const ::testing::TestParamInfo<TwiceCase>& info)
                         { return std::string(info.param.name); });

} // namespace
} // namespace bv::test
