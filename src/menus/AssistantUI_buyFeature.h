#pragma once
// A feature level the player's gold buys: its icon and name, its gold price on the button,
// which opens the feature's dialog.
#include "menus/IAssistantState.h"
#include "progression/Feature.h"

#include <optional>

namespace bv
{

class AssistantUI_buyFeature final : public IAssistantState
{
public:
    void Init(AssistantUI& ui, const AssistantAdvice& data) override;
    void OnBtnUseDown() override;

private:
    std::optional<Feature> m_feature;
};

} // namespace bv
