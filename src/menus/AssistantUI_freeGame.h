#pragma once
// A game the player owns: its icon and name, and a button that starts it in free play.
#include "menus/IAssistantState.h"
#include "progression/Game.h"

#include <optional>

namespace bv
{

class AssistantUI_freeGame final : public IAssistantState
{
public:
    void Init(AssistantUI& ui, const AssistantAdvice& data) override;
    void OnBtnUseDown() override;

private:
    std::optional<Game> m_game;
};

} // namespace bv
