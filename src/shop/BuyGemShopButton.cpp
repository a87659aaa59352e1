/*
 * Fills a gem pack's labels and starts its purchase; until InitData has given it a pack, a press
 * does nothing.
 */
#include "shop/BuyGemShopButton.h"

#include "engine/ui/Widgets.h"
#include "progression/GemsPackOperations.h"
#include "services/Localization.h"
#include "shop/ShopTitle.h"
#include "shop/TabShop.h"

#include <fmt/format.h>

namespace bv
{

void BuyGemShopButton::InitData(const bv::GemsPack& pack, const std::string& productId)
{
    m_pack = pack;
    m_productId = productId;
    if (Text* title = m_title.Get())
        ShowShopTitle(*title, Localization::Get(pack.nameKey));
    if (Text* amount = m_howManyGemsText.Get())
        amount->SetText(fmt::format("{}", pack.addGems));
    if (Text* price = m_price.Get())
        price->SetText(fmt::format("{}$", pack.price));
}

void BuyGemShopButton::OnBuyBtnDown()
{
    if (!m_pack)
        return;
    // The callback carries its own copy of the pack and not this button, so refilling or
    // destroying the button does not affect it.
    const bv::GemsPack pack = *m_pack;
    TabShop::BuyForRealMoney(m_productId, pack.price, [pack] { Bought(pack); });
}

} // namespace bv
