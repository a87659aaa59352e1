#pragma once
// The video pack while an advert is ready: the box picture, the pack's name and a button that
// opens the rewarded-video dialog.
#include "menus/AssistantUI_packState.h"

namespace bv
{

class AssistantUI_videoState final : public AssistantUI_packState
{
public:
    void Init(AssistantUI& ui, const AssistantAdvice& data) override;
    void OnBtnUseDown() override;
};

} // namespace bv
