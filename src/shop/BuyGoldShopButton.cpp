/*
 * Shows a gold pack and passes a press on as an event, spending no gems itself. InitData stores
 * the pack and fills the labels; RefreshData then recolours the price alone, so it can be repeated
 * whenever the gem balance changes.
 */
#include "shop/BuyGoldShopButton.h"

#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "progression/User.h"
#include "services/Localization.h"
#include "shop/ShopColors.h"
#include "shop/ShopTitle.h"

#include <fmt/format.h>

namespace bv
{

void BuyGoldShopButton::InitData(const bv::GoldPack& pack)
{
    m_pack = pack;
    if (Text* title = m_title.Get())
        ShowShopTitle(*title, Localization::Get(pack.nameKey));
    if (Text* amount = m_howManyGoldText.Get())
        amount->SetText(fmt::format("{}", pack.addGold));
    if (Text* price = m_price.Get())
        price->SetText(fmt::format("{}", pack.price));
    RefreshData();
}

void BuyGoldShopButton::RefreshData()
{
    if (Text* price = m_price.Get(); price && m_pack)
        price->color = PriceColor(m_pack->price, User::Gems());
}

void BuyGoldShopButton::OnBuyBtnDown()
{
    if (!m_pack)
        return;
    const Image* icon = m_goldIcon.Get();
    // A missing icon does not stop the event, which then carries a null sprite.
    EventManager::OpenDlgBuyGoldBtnDown.SafeInvoke(*m_pack, icon ? icon->sprite : nullptr, false);
}

} // namespace bv
