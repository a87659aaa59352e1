/*
 * Asks for a rating and, when pressed, stores the rated flag, closes the screens, raises the event
 * and opens the page from the online settings.
 */
#include "menus/AssistantUI_rateState.h"

#include "foundation/EventManager.h"
#include "hud/DlgAbstract.h"
#include "menus/AssistantUI.h"
#include "menus/ExternalPage.h"
#include "online/OnlineSettings.h"
#include "services/Localization.h"
#include "store/Data.h"

namespace bv
{

void AssistantUI_rateState::Init(AssistantUI& ui, const AssistantAdvice& /*data*/)
{
    // Hides the icon, leaving the rating stars that SetState hid just before to be shown.
    ui.SetPicture(nullptr);
    ui.ShowRateStars(true);
    ui.SetDescription(Localization::Get("dlg_assistant_rateDesc"));
    ui.ShowButtonText("dlg_settings_rateUsBtn");
}

void AssistantUI_rateState::OnBtnUseDown()
{
    Data::SetBool(true, AssistantData::kAlreadyRatedKey);
    DlgAbstract::CloseAllScreens();
    EventManager::RateBtnDownEvent.SafeInvoke(true);
    (void)OpenExternalPage(OnlineSettings::Current().rateUsUrl);
}

} // namespace bv
