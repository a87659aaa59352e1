#include "menus/AssistantUI_openBox.h"

#include "engine/Resources.h"
#include "menus/AssistantUI.h"

namespace bv
{

void AssistantUI_openBox::Init(AssistantUI& ui, const AssistantAdvice& data)
{
    m_pack = std::get<TaskPack>(data);
    m_box = nullptr;
    ui.SetPicture(Resources::LoadSprite("taskBox"));
    ui.SetDescription(m_pack->GetNameTranslate());
    ui.ShowButtonText("phrase_open");
}

void AssistantUI_openBox::OnBtnUseDown()
{
    // Without the tasks tab's box there is nothing to open from here.
    if (m_box)
        m_box();
}

} // namespace bv
