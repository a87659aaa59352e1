#include "menus/AssistantUI_videoState.h"

#include "engine/Log.h"
#include "engine/Resources.h"
#include "menus/AssistantUI.h"

namespace bv
{

void AssistantUI_videoState::Init(AssistantUI& ui, const AssistantAdvice& data)
{
    m_pack = std::get<TaskPack>(data);
    ui.SetPicture(Resources::LoadSprite("taskBox"));
    ui.SetDescription(m_pack->GetNameTranslate());
    ui.ShowButtonText("btn_watch");
}

void AssistantUI_videoState::OnBtnUseDown()
{
    if (m_pack)
        Log::Info("Assistant: no rewarded-video dialog in this menu for {}", m_pack->name);
}

} // namespace bv
