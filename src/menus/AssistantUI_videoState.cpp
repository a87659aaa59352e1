/*
 * Shows the advised pack through the shared pack state and turns the use button into a request for
 * that pack's rewarded-video dialog.
 */
#include "menus/AssistantUI_videoState.h"

#include "menus/AssistantUI.h"
#include "menus/MainMenuDialogs.h"

namespace bv
{

void AssistantUI_videoState::Init(AssistantUI& ui, const AssistantAdvice& data)
{
    ShowPack(ui, data);
    ui.ShowButtonText("btn_watch");
}

void AssistantUI_videoState::OnBtnUseDown()
{
    if (!m_pack)
        return;
    if (MainMenuDialogs* dialogs = MainMenuDialogs::instance.Get())
        dialogs->OpenRewardedVideo(*m_pack, true);
}

} // namespace bv
