#include "menus/AssistantUI_openBox.h"

#include "engine/Resources.h"
#include "menus/AssistantUI.h"
#include "menus/BoxUI.h"
#include "menus/TabTasks.h"

namespace bv
{

void AssistantUI_openBox::Init(AssistantUI& ui, const AssistantAdvice& data)
{
    m_pack = std::get<TaskPack>(data);
    m_box = nullptr;
    // The tasks tab's first box of this pack, held by a handle: the menu may be gone by the
    // time the button is pressed.
    if (const TabTasks* tab = TabTasks::instance.Get())
        for (const Ref<BoxUI>& box : tab->Boxes())
            if (const BoxUI* shown = box.Get();
                shown && shown->GetTaskPack() && shown->GetTaskPack()->name == m_pack->name)
            {
                m_box = [box]
                {
                    if (BoxUI* found = box.Get())
                        found->OpenBoxFromAssistant();
                };
                break;
            }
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
