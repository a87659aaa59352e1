#pragma once
// Sharing: the share picture, a line inviting to share and a button that shares the game.
#include "menus/IAssistantState.h"

namespace bv
{

class AssistantUI_shareState final : public IAssistantState
{
public:
    void Init(AssistantUI& ui, const AssistantAdvice& data) override;
    void OnBtnUseDown() override;

    static constexpr const char* kAlreadySharedKey = "AlreadyShared";
};

} // namespace bv
