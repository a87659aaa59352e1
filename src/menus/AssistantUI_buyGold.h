#pragma once
// A gold pack the player's gems buy: the gold picture, the pack's name, its gem price on the
// button, which opens the gold purchase dialog.
#include "menus/IAssistantState.h"
#include "progression/GoldPack.h"

#include <memory>
#include <optional>

namespace bv
{

class Sprite;
class AssistantUI_buyGold final : public IAssistantState
{
public:
    void Init(AssistantUI& ui, const AssistantAdvice& data) override;
    void OnBtnUseDown() override;

private:
    std::optional<GoldPack> m_goldPack;
    std::shared_ptr<Sprite> m_goldSprite;
};

} // namespace bv
