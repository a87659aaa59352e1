/*
 * Shows a gold pack with its gem price and, on confirmation, raises TryBuyGoldPackBtnDown. TabShop
 * listens for that event while enabled and does the balance check and the charge; nothing is paid
 * here.
 */
#include "shop/DlgBuyGold.h"

#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "progression/User.h"
#include "services/Localization.h"
#include "shop/ShopColors.h"

#include <fmt/format.h>

namespace bv
{

void DlgBuyGold::OpenDlg(const GoldPack& goldPack, std::shared_ptr<Sprite> icon, bool isAssistant)
{
    m_goldPack = goldPack;
    m_isAssistant = isAssistant;
    if (Image* image = m_image.Get())
        image->sprite = std::move(icon);
    if (Text* message = m_message.Get())
        message->SetText(Localization::GetWithFormat("dlg_mess_buyGoldPack", goldPack.addGold));
    if (Text* label = m_buyLabel.Get())
    {
        label->SetText(fmt::format("{}", goldPack.price));
        label->color = PriceColor(goldPack.price, User::Gems());
    }
    DlgAbstract::OpenDlg();
}

void DlgBuyGold::OnBuyGoldBtnDown()
{
    // Taken at the first press: a second press before the dialog is gone buys nothing.
    if (!IsOpened() || !m_goldPack)
        return;
    // Copied first, since the reset below destroys the stored pack.
    const GoldPack pack = *m_goldPack;
    m_goldPack.reset();
    if (Button* button = m_buyBtn.Get())
        EventManager::TryBuyGoldPackBtnDown.SafeInvoke(pack, *button, m_isAssistant);
    CloseDlg();
}

} // namespace bv
