#pragma once
// One kind of assistant card: what it shows for its suggestion and what its button does.
#include "progression/AssistantData.h"

namespace bv
{

class AssistantUI;

class IAssistantState
{
public:
    virtual ~IAssistantState() = default;
    /// Fills the card for this suggestion (of the state's own kind).
    virtual void Init(AssistantUI& ui, const AssistantAdvice& data) = 0;
    /// The card's button.
    virtual void OnBtnUseDown() = 0;
};

} // namespace bv
