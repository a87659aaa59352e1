#pragma once
// An achievement stage to collect: its name with the current threshold, the stages
// collected as stars, and a button that pays the gems with the flying-gems effect.
#include "engine/Ref.h"
#include "menus/IAssistantState.h"
#include "progression/Achievement.h"

#include <optional>

namespace bv
{

class AssistantUI_getAchievement final : public IAssistantState
{
public:
    void Init(AssistantUI& ui, const AssistantAdvice& data) override;
    void OnBtnUseDown() override;

private:
    Ref<AssistantUI> m_ui;
    std::optional<Achievement> m_achievement;
    int m_gamePrice = 0; // the gems the stage pays
};

} // namespace bv
