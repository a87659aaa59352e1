/*
 * Sets up the shop's sections, scrolls between them and carries out the purchases. The static Buy
 * methods work without a tab instance and share one pattern: check the balance, send the player to
 * GoToShop when it is short, otherwise change the user and raise events for the rest of the game.
 * Gold packs arrive through TryBuyGoldPackBtnDown, heard only while the tab is enabled. Real money
 * takes another path: the payment provider reports back, and the caller's grant runs only if it
 * was paid.
 */
#include "shop/TabShop.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "foundation/SingletonComponent.h"
#include "hud/DlgAbstract.h"
#include "hud/FlyObjectsEffect.h"
#include "hud/GameUIController.h"
#include "menus/ExternalPage.h"
#include "menus/MainMenuDialogs.h"
#include "menus/VerticalAutoSlider.h"
#include "progression/Feature.h"
#include "progression/FeatureRules.h"
#include "progression/Game.h"
#include "progression/GameOperations.h"
#include "progression/GoldPack.h"
#include "progression/TaskPack.h"
#include "progression/TaskPackRules.h"
#include "progression/User.h"
#include "services/PaymentsProvider.h"
#include "shop/DlgGoToShop.h"
#include "shop/GemsShopSection.h"
#include "shop/GoldShopSection.h"
#include "shop/TasksShopSection.h"

#include <fmt/format.h>

namespace bv
{

namespace
{

/// Decimal prices are affordable against the whole balance but charged truncated: a pack at
/// 2.5 gems needs 3 and takes 2.
[[nodiscard]] bool CanPay(double price, int balance)
{
    // Equality passes, as in PriceColor, so a white price label and a purchase that goes through
    // agree for the same balance.
    return price <= static_cast<double>(balance);
}

[[nodiscard]] int ChargeOf(double price)
{
    return static_cast<int>(price);
}

} // namespace

const char* TabShop::SectionName(Sections section)
{
    switch (section)
    {
    case Sections::Gems:
        return kGemsSection;
    case Sections::Gold:
        return kGoldSection;
    case Sections::Tasks:
        return kTasksSection;
    case Sections::Games:
        return kGamesSection;
    }
    // Reached only by a value outside the enumeration, which is treated as gems.
    return kGemsSection;
}

void TabShop::Awake()
{
    ClaimSceneInstance(instance, *this);
}

void TabShop::OnDestroy()
{
    ReleaseSceneInstance(instance, *this);
}

void TabShop::OnEnable()
{
    // Each subscription here has its match in OnDisable. One left out there would keep calling a
    // disabled tab, or be doubled at the next enable.
    EventManager::TryBuyGoldPackBtnDown.Subscribe(this, &TabShop::OnTryBuyGoldPack);
    EventManager::NoAdsUpdateEvent.Subscribe(this, &TabShop::UpdateNoAds);
}

void TabShop::OnDisable()
{
    EventManager::TryBuyGoldPackBtnDown.Unsubscribe(this, &TabShop::OnTryBuyGoldPack);
    EventManager::NoAdsUpdateEvent.Unsubscribe(this, &TabShop::UpdateNoAds);
}

void TabShop::Init()
{
    if (GemsShopSection* gems = m_gemsSections.Get())
        gems->InitSection();
    if (GoldShopSection* gold = m_goldSection.Get())
        gold->InitSection();
    if (TasksShopSection* tasks = m_tasksSection.Get())
        tasks->InitSection();
    // Runs after the sections are filled. For a player who has not paid, nothing is switched here
    // and the adverts lines stay as they are.
    if (User::IsPayer())
        UpdateNoAds(true);
}

void TabShop::UpdateNoAds(bool isPayer)
{
    // The gems section's line goes too: a payer has no adverts left to take away.
    if (GemsShopSection* gems = m_gemsSections.Get())
        gems->UpdateSectionNoAds(isPayer);
    if (TasksShopSection* tasks = m_tasksSection.Get())
        tasks->UpdateSectionNoAds(isPayer);
}

void TabShop::GoToGems()
{
    // Gems and tasks lie at opposite ends of the slider's range, 1 and 0, so they need no layout
    // lookup.
    if (VerticalAutoSlider* slider = m_autoSlider.Get())
        slider->GoTo(1.0f);
}

void TabShop::GoToGold()
{
    VerticalAutoSlider* slider = m_autoSlider.Get();
    GoldShopSection* gold = m_goldSection.Get();
    // Gold has no fixed end to go to, so the slider is given the section's own area; without one
    // the page stays where it is.
    UIRect* area = gold ? gold->Rect() : nullptr;
    if (slider && area)
        slider->GoTo(area->RefAs<UIRect>());
}

void TabShop::GoToTasks()
{
    if (VerticalAutoSlider* slider = m_autoSlider.Get())
        slider->GoTo(0.0f);
}

void TabShop::GoToGames()
{
    // The same position as GoToTasks.
    if (VerticalAutoSlider* slider = m_autoSlider.Get())
        slider->GoTo(0.0f);
}

void TabShop::BuyForRealMoney(const std::string& productId, double price,
                              std::function<void()> grant)
{
    (void)PaymentsProvider::Current().Request(productId, price,
                                              [grant = std::move(grant), productId](bool paid)
                                              {
                                                  if (!paid)
                                                      Log::Info("Purchase {}: not paid", productId);
                                                  else if (grant)
                                                      grant();
                                              });
}

void TabShop::OnTryBuyGoldPack(const GoldPack& goldPack, Button& btn, bool isAssistant)
{
    // The event's handler only forwards, so a gold pack bought through the dialog obeys the same
    // rules as a direct BuyGold call.
    BuyGold(goldPack, btn, isAssistant);
}

void TabShop::BuyGame(const Game& game, int price, bool isAssistant)
{
    User& user = User::Instance();
    // A second press that got through before the first purchase showed must not pay again.
    if (user.HasGame(game.id))
    {
        Log::Info("BuyGame: {} is owned already", game.name);
        return;
    }
    // Exactly enough is accepted: 500 gold buys a game at 500 and leaves 0.
    if (User::Gold() < price)
    {
        GoToShop(kGoldSection, "Attempt_to_buy: game");
        return;
    }
    user.ChangeGold(-price);
    user.AddGame(game);
    // The list holds optionals, so the result of GetBonusTask goes in without being unwrapped.
    user.AddTasks(std::vector<std::optional<Task>>{GetBonusTask(game)});
    // Raised after the gold, the game and the task are in place, so listeners that read the user
    // see the finished purchase.
    EventManager::SuccessfulPurchaseEvent.SafeInvoke();
    EventManager::CoinsSpendingEvent.SafeInvoke("game", price);
    EventManager::GameWasBougthEvent.SafeInvoke(game, isAssistant);
}

void TabShop::BuyTaskPack(const TaskPack& pack, bool isAssistant)
{
    // The undiscounted decimal price is tested here, before any tasks are drawn; a refused
    // purchase leaves the shared task list untouched.
    if (!CanPay(pack.price, User::Gems()))
    {
        GoToShop(kGemsSection, "Attempt_to_buy: tasksPack");
        return;
    }
    // Drawn before the charge, and a copy: the list is shared by every pack and the next
    // opening refills it.
    const std::vector<Task> tasks = TaskPackRules::OpenPack(pack);
    if (tasks.empty())
    {
        // A configuration that leaves nothing to draw must not take gems for nothing.
        Log::Warning("BuyTaskPack: {} gave no tasks; nothing charged", pack.name);
        return;
    }
    User& user = User::Instance();
    const int amount = ChargeOf(pack.price);
    user.ChangeGems(-amount);
    user.AddTasks(tasks);
    EventManager::TaskPackWasBoughtEvent.SafeInvoke(pack, isAssistant);
    EventManager::SuccessfulPurchaseEvent.SafeInvoke();
    // Reports the whole gems really taken, not the decimal price: 2 for a pack at 2.5.
    EventManager::GemsSpendingEvent.SafeInvoke("buyTaskPack", amount);
}

void TabShop::BuyGold(const GoldPack& goldPack, Button& btn, bool isAssistant)
{
    if (!CanPay(goldPack.price, User::Gems()))
    {
        // Gems are what is missing here, although the player was after gold, so the dialog points
        // to the gems section.
        GoToShop(kGemsSection, "Attempt_to_buy: goldPack");
        return;
    }
    User& user = User::Instance();
    const int amount = ChargeOf(goldPack.price);
    user.ChangeGold(goldPack.addGold);
    user.ChangeGems(-amount);
    EventManager::SuccessfulPurchaseEvent.SafeInvoke();
    EventManager::GoldWasBoughtEvent.SafeInvoke(goldPack, isAssistant);
    EventManager::CoinsEarningEvent.SafeInvoke("buyGoldPack", goldPack.addGold);
    EventManager::GemsSpendingEvent.SafeInvoke("buyGoldPack", amount);
    // The effect is decoration: the balances have changed already, so a scene without it loses
    // only the flying coins.
    if (FlyObjectsEffect* effect = FlyObjectsEffect::Instance.Get())
        effect->ShowCoinsEffect(GameEffects::WorldPointOf(btn.gameObject()), goldPack.addGold);
}

void TabShop::BuyFeature(Feature& feature, bool isAssistant)
{
    // At the last level the price reads 0: a late second press would pass the balance check
    // and report a purchase that gives nothing.
    if (feature.IsLastLevel())
    {
        Log::Info("BuyFeature: {} of game {} is at its last level", feature.id, feature.gameID);
        return;
    }
    // Read once, before FeatureRules::BuyFeature moves the feature on, so the check and the
    // reported spending use the price of the level being bought.
    const int price = feature.CurrentPrice();
    if (User::Gold() < price)
    {
        GoToShop(kGoldSection, "Attempt_to_buy: feature");
        return;
    }
    // These events go out before the feature changes, so listeners receive it in the state it had
    // when the price was read.
    EventManager::CoinsSpendingEvent.SafeInvoke(
        fmt::format("Feature[{0}_{1}]", feature.gameID, feature.id), price);
    EventManager::Analitycs_FeatureBoughtEvent.SafeInvoke(feature, isAssistant);
    EventManager::SuccessfulPurchaseEvent.SafeInvoke();
    // The gold is not charged in this method; the rules are handed the feature and carry out the
    // purchase.
    FeatureRules::BuyFeature(feature);
    // A feature without task ids ends here, with the purchase complete and no dialogs closed.
    if (!feature.taskIDs)
        return;
    // Asked after the purchase, so that the answer belongs to the new level; with no task for it,
    // the open dialogs stay.
    if (std::optional<Task> task = FeatureRules::GetCurrentTask(feature))
    {
        // The new level's task is played from the tasks tab, not from under a dialog.
        DlgAbstract::CloseAllScreens();
        User::Instance().AddTasks({*task});
    }
}

void TabShop::SpeedUpTimerPack(const TaskPack& pack)
{
    // The timer's end is server time: without it the wait could not be ended, only paid for.
    if (!TaskPackRules::IsConnectedToServer())
    {
        ShowShortMessage("phrase_checkInternet");
        return;
    }
    // Taken before the timer ends, because the price falls with the remaining wait. The same
    // number is then checked, reported and charged, even if the dialog showed a slightly higher
    // one a moment earlier.
    const int price = TaskPackRules::GetSpeedUpPrice(pack);
    if (User::Gems() < price)
    {
        GoToShop(kGemsSection, "Attempt_to_buy: speedUpTimer");
        return;
    }
    TaskPackRules::EndTimerNow(pack);
    EventManager::TimerHasBeenSpeedUppedEvent.SafeInvoke(pack);
    EventManager::GemsSpendingEvent.SafeInvoke("speedUpTimer", price);
    User::Instance().ChangeGems(-price);
}

void TabShop::GoToShop(const std::string& shopSection, const std::string& source)
{
    const MainMenuDialogs* dialogs = MainMenuDialogs::instance.Get();
    // Does nothing when the menu dialogs or this dialog are absent; the refused purchase has
    // changed nothing by then. The source travels on to the event raised by the dialog's button.
    if (DlgGoToShop* dialog = dialogs ? dialogs->GoToShop() : nullptr)
        dialog->OpenDlg(shopSection, source);
}

} // namespace bv
