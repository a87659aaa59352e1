/*
 * Runs the shop tile of a pack paid for with an advert or real money. InitData fills the tile,
 * then RefreshData works out from the user's timer tasks whether the pack is owned and
 * SetBoughtLayer shows the answer. A press goes to the rewarded video dialog for a video pack,
 * otherwise to TabShop::BuyForRealMoney, whose callback grants the pack.
 */
#include "shop/BuyTimerTaskShopBtn.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Widgets.h"
#include "menus/MainMenuDialogs.h"
#include "progression/TaskPackRules.h"
#include "progression/User.h"
#include "shop/TabShop.h"

#include <algorithm>
#include <fmt/format.h>

namespace bv
{

void BuyTimerTaskShopBtn::InitData(const bv::TaskPack& pack, const std::string& key)
{
    ShowPack(pack, key);
    if (Text* price = m_priceText.Get())
        price->SetText(fmt::format("{}$", pack.price));
    RefreshData();
}

void BuyTimerTaskShopBtn::RefreshData()
{
    const std::vector<std::string>& owned = User::Instance().TimersTasks();
    SetBoughtLayer(std::find(owned.begin(), owned.end(), m_packKey) != owned.end());
}

void BuyTimerTaskShopBtn::SetBoughtLayer(bool state)
{
    // Kept besides the visuals because OnBuyBtnDown checks it too, so a press on an owned box is
    // dropped even when no button is wired.
    m_isBought = state;
    if (GameObject* layer = m_boughtLayer.Get())
        layer->SetActive(state);
    // A video pack has no money price to show, so its label stays hidden whether or not it is
    // bought.
    if (Text* price = m_priceText.Get())
        price->gameObject().SetActive(!m_isVideoTaskPack && !state);
    if (Button* button = m_buyBtn.Get())
        button->interactable = !state;
}

void BuyTimerTaskShopBtn::OnBuyBtnDown()
{
    if (!m_pack || m_isBought)
        return;
    const bv::TaskPack pack = *m_pack;
    if (m_isVideoTaskPack)
    {
        if (MainMenuDialogs* dialogs = MainMenuDialogs::instance.Get())
            dialogs->OpenRewardedVideo(pack, false);
        return;
    }
    // Owned by now another way (a restored profile): nothing to pay for.
    if (IsAlreadyBought(pack))
    {
        // The tile still looked unsold, so it is brought up to date with the user's list.
        RefreshData();
        return;
    }
    TabShop::BuyForRealMoney(pack.name, pack.price,
                             [pack]
                             {
                                 // Paid while the same box came another way: granted once.
                                 if (!IsAlreadyBought(pack))
                                     Bought(pack);
                             });
}

} // namespace bv
