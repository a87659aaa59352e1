#pragma once
// A task pack the player's gems buy: the box picture, the pack's name, its gem price on the
// button, which opens the pack's purchase dialog.
#include "menus/AssistantUI_packState.h"

namespace bv
{

class AssistantUI_buyTaskPack final : public AssistantUI_packState
{
public:
    void Init(AssistantUI& ui, const AssistantAdvice& data) override;
    void OnBtnUseDown() override;
};

} // namespace bv
