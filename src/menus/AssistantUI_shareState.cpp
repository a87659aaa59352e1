#include "menus/AssistantUI_shareState.h"

#include "foundation/EventManager.h"
#include "hud/DlgAbstract.h"
#include "menus/AssistantUI.h"
#include "services/Localization.h"
#include "store/Data.h"

namespace bv
{

void AssistantUI_shareState::Init(AssistantUI& ui, const AssistantAdvice& /*data*/)
{
    ui.SetPicture(ui.m_shareIcon);
    ui.SetDescription(Localization::Get("dlg_assistant_shareDesc"));
    ui.ShowButtonText("dlg_settings_shareBtn");
}

void AssistantUI_shareState::OnBtnUseDown()
{
    Data::SetInt(1, kAlreadySharedKey);
    DlgAbstract::CloseAllScreens();
    // The menu's share handler puts the text on the clipboard and says so.
    EventManager::ShareBtnDownEvent.SafeInvoke(true);
}

} // namespace bv
