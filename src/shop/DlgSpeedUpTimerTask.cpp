#include "shop/DlgSpeedUpTimerTask.h"

#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "progression/TaskPackRules.h"
#include "progression/User.h"
#include "services/Localization.h"
#include "shop/ShopColors.h"
#include "shop/TabShop.h"

#include <fmt/format.h>

namespace bv
{

void DlgSpeedUpTimerTask::OpenDlg(const TaskPack& pack)
{
    m_pack = pack;
    if (Text* message = m_message.Get())
        message->SetText(
            Localization::GetWithFormat("dlg_mess_speedUpTask", pack.GetNameTranslate()));
    RefreshPrice();
    DlgAbstract::OpenDlg();
}

void DlgSpeedUpTimerTask::Update()
{
    // The wait runs on while the dialog is open, and its price falls with it.
    if (IsOpened())
        RefreshPrice();
}

void DlgSpeedUpTimerTask::RefreshPrice()
{
    Text* label = m_price.Get();
    if (!label || !m_pack)
        return;
    const int price = TaskPackRules::GetSpeedUpPrice(*m_pack);
    label->SetText(fmt::format("{}", price));
    label->color = PriceColor(price, User::Gems());
}

void DlgSpeedUpTimerTask::OnSpeedUpBtnDown()
{
    // Taken at the first press: a second press before the dialog is gone pays nothing.
    if (!IsOpened() || !m_pack)
        return;
    const TaskPack pack = *m_pack;
    m_pack.reset();
    TabShop::SpeedUpTimerPack(pack);
    m_closingPlainly = true;
    CloseDlg();
    m_closingPlainly = false;
}

void DlgSpeedUpTimerTask::CloseDlg()
{
    if (IsOpened() && !m_closingPlainly)
        EventManager::CloseSpeedUpDlgBtnDownEvent.SafeInvoke();
    m_pack.reset();
    DlgAbstract::CloseDlg();
}

} // namespace bv
