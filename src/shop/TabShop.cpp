#include "shop/TabShop.h"

#include "engine/Log.h"
#include "foundation/EventManager.h"
#include "foundation/SingletonComponent.h"
#include "menus/MainMenuDialogs.h"
#include "progression/Game.h"
#include "progression/GameOperations.h"
#include "progression/User.h"
#include "shop/DlgGoToShop.h"

namespace bv
{

void TabShop::Awake()
{
    ClaimSceneInstance(instance, *this);
}

void TabShop::OnDestroy()
{
    ReleaseSceneInstance(instance, *this);
}

void TabShop::Init() {}

void TabShop::BuyGame(const Game& game, int price, bool isAssistant)
{
    User& user = User::Instance();
    // A second press that got through before the first purchase showed must not pay again.
    if (user.HasGame(game.id))
    {
        Log::Info("BuyGame: {} is owned already", game.name);
        return;
    }
    if (User::Gold() < price)
    {
        GoToShop(kGoldSection, "Attempt_to_buy: game");
        return;
    }
    user.ChangeGold(-price);
    user.AddGame(game);
    user.AddTasks(std::vector<std::optional<Task>>{GetBonusTask(game)});
    EventManager::SuccessfulPurchaseEvent.SafeInvoke();
    EventManager::CoinsSpendingEvent.SafeInvoke("game", price);
    EventManager::GameWasBougthEvent.SafeInvoke(game, isAssistant);
}

void TabShop::GoToShop(const std::string& shopSection, const std::string& source)
{
    const MainMenuDialogs* dialogs = MainMenuDialogs::instance.Get();
    if (DlgGoToShop* dialog = dialogs ? dialogs->GoToShop() : nullptr)
        dialog->OpenDlg(shopSection, source);
}

} // namespace bv
