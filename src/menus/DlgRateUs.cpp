/*
 * Decides whether the rating prompt may appear and carries out the player's answer. The stored
 * counter drives the second button: opening reads it, picks later or never, then stores the raised
 * value, so the button handlers report the number of the showing being answered. Rating and never
 * both store the flag that makes CanIShowRateUs false from then on, while later leaves it alone.
 */
#include "menus/DlgRateUs.h"

#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "menus/ExternalPage.h"
#include "online/OnlineSettings.h"
#include "progression/Balance.h"
#include "progression/User.h"
#include "services/Localization.h"
#include "store/Data.h"

namespace bv
{

bool DlgRateUs::CanIShowRateUs()
{
    const int level = User::Instance().CurrentLevel().levelValue;
    return level >= Balance::Instance().StartStats.rateUsLvlReq && !Data::GetBool(kAlreadyRatedKey);
}

void DlgRateUs::OpenDlg()
{
    if (Text* text = m_title.Get())
        text->SetText(Localization::Get("dlg_rateUs_title"));
    if (Text* text = m_description.Get())
        text->SetText(Localization::Get("dlg_rateUs_description"));
    if (Text* text = m_rateBtnText.Get())
        text->SetText(Localization::Get("dlg_rateUs_btn_rate"));
    // Read before it is raised: with rateUsShowsNumber at 3, a stored 0 or 1 offers later, and 2
    // or more offers never.
    const int counter = Data::GetInt(kCounterKey);
    // Past the last planned showing (the prompt was closed with the back key then) the
    // player still gets the way to stop it.
    m_offersNever = counter + 1 >= Balance::Instance().StartStats.rateUsShowsNumber;
    if (Text* text = m_secondBtnText.Get())
        text->SetText(
            Localization::Get(m_offersNever ? "dlg_rateUs_btn_never" : "dlg_rateUs_btn_late"));
    Data::SetInt(counter + 1, kCounterKey);
    DlgAbstract::OpenDlg();
}

void DlgRateUs::Rate()
{
    // A press that arrives after the dialog has closed must not report or store a second answer.
    if (!IsOpened())
        return;
    EventManager::BtnOnRateUsDlgDownEvent.SafeInvoke("ok", Data::GetInt(kCounterKey));
    EventManager::RateBtnDownEvent.SafeInvoke(false);
    Data::SetBool(true, kAlreadyRatedKey);
    CloseDlg();
    OpenExternalPage(OnlineSettings::Current().rateUsUrl);
}

void DlgRateUs::OnSecondBtnDown()
{
    if (m_offersNever)
        Never();
    else
        Later();
}

void DlgRateUs::Later()
{
    if (!IsOpened())
        return;
    EventManager::BtnOnRateUsDlgDownEvent.SafeInvoke("late", Data::GetInt(kCounterKey));
    CloseDlg();
}

void DlgRateUs::Never()
{
    if (!IsOpened())
        return;
    EventManager::BtnOnRateUsDlgDownEvent.SafeInvoke("never", Data::GetInt(kCounterKey));
    CloseDlg();
    Data::SetBool(true, kAlreadyRatedKey);
}

} // namespace bv
