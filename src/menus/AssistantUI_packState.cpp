/*
 * Keeps a copy of the advice's pack for the derived card's button and fills the picture and name.
 */
#include "menus/AssistantUI_packState.h"

#include "engine/Resources.h"
#include "menus/AssistantUI.h"

namespace bv
{

void AssistantUI_packState::ShowPack(AssistantUI& ui, const AssistantAdvice& data)
{
    m_pack = std::get<TaskPack>(data);
    ui.SetPicture(Resources::LoadSprite("taskBox"));
    ui.SetDescription(m_pack->GetNameTranslate());
}

} // namespace bv
