/*
 * Shows a task pack and passes a press on as an event, spending no gems itself. ShowPack stores
 * the pack and fills the shared parts, and InitData adds the count and the price.
 */
#include "shop/BuyTaskPackShopBtn.h"

#include "engine/ui/Slider.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "progression/User.h"
#include "shop/ShopColors.h"
#include "shop/ShopTitle.h"

#include <fmt/format.h>

namespace bv
{

void BuyTaskPackShopBtn::ShowPack(const bv::TaskPack& pack, const std::string& key)
{
    m_pack = pack;
    m_packKey = key;
    if (Text* title = m_title.Get())
        ShowShopTitle(*title, pack.GetNameTranslate());
    if (Slider* slider = m_hardLvlSlider.Get())
        slider->SetValue(static_cast<float>(pack.hardLvl));
}

void BuyTaskPackShopBtn::InitData(const bv::TaskPack& pack, const std::string& key)
{
    // Has to run before RefreshData, which takes the price from the stored pack.
    ShowPack(pack, key);
    if (Text* count = m_tasksCount.Get())
        count->SetText(fmt::format("X{}", pack.tasksCount));
    if (Text* price = m_priceText.Get())
        price->SetText(fmt::format("{}", pack.price));
    // A virtual call, so a derived element that overrides RefreshData gets its own version run
    // here.
    RefreshData();
}

void BuyTaskPackShopBtn::RefreshData()
{
    if (Text* price = m_priceText.Get(); price && m_pack)
        price->color = PriceColor(m_pack->price, User::Gems());
}

void BuyTaskPackShopBtn::OnBuyBtnDown()
{
    if (m_pack)
        EventManager::OpenDlgBuyTaskPackBtnClick.SafeInvoke(*m_pack, false);
}

} // namespace bv
