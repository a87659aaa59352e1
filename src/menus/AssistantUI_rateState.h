#pragma once
// The rating: the rating stars, a line asking for a rating and a button that opens the
// game's page in the store, once and for all.
#include "menus/IAssistantState.h"

namespace bv
{

class AssistantUI_rateState final : public IAssistantState
{
public:
    void Init(AssistantUI& ui, const AssistantAdvice& data) override;
    void OnBtnUseDown() override;
};

} // namespace bv
