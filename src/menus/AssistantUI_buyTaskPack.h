#pragma once
// A task pack the player's gems buy: the box picture, the pack's name, its gem price on the
// button, which opens the pack's purchase dialog.
#include "menus/IAssistantState.h"
#include "progression/TaskPack.h"

#include <optional>

namespace bv
{

class AssistantUI_buyTaskPack final : public IAssistantState
{
public:
    void Init(AssistantUI& ui, const AssistantAdvice& data) override;
    void OnBtnUseDown() override;

private:
    std::optional<TaskPack> m_pack;
};

} // namespace bv
