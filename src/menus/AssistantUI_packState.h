#pragma once
// What the two task-pack cards share: the pack the advice names, shown with the box picture
// and the pack's name. Buying it for gems and taking it for an advert differ only in the button.
#include "menus/IAssistantState.h"
#include "progression/TaskPack.h"

#include <optional>

namespace bv
{

class AssistantUI_packState : public IAssistantState
{
protected:
    /// Keeps the advice's pack and shows its picture and name on the card.
    void ShowPack(AssistantUI& ui, const AssistantAdvice& data);

    std::optional<TaskPack> m_pack;
};

} // namespace bv
