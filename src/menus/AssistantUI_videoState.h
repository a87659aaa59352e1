#pragma once
// The video pack while an advert is ready: the box picture, the pack's name and a button that
// opens the rewarded-video dialog.
#include "menus/IAssistantState.h"
#include "progression/TaskPack.h"

#include <optional>

namespace bv
{

class AssistantUI_videoState final : public IAssistantState
{
public:
    void Init(AssistantUI& ui, const AssistantAdvice& data) override;
    void OnBtnUseDown() override;

private:
    std::optional<TaskPack> m_pack;
};

} // namespace bv
