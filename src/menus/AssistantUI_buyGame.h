#pragma once
// A game the player could buy: its icon and name, and the next game's gold price on the
// button, which opens the buy-game dialog.
#include "menus/IAssistantState.h"
#include "progression/Game.h"

#include <optional>

namespace bv
{

class AssistantUI_buyGame final : public IAssistantState
{
public:
    void Init(AssistantUI& ui, const AssistantAdvice& data) override;
    void OnBtnUseDown() override;

private:
    std::optional<Game> m_game;
    int m_gamePrice = 0;
};

} // namespace bv
