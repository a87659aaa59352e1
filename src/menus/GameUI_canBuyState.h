#pragma once
// The face of a game the player may buy now: the blue icon, the name, the short description
// and the buy button.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "menus/IGameUIState.h"
#include "progression/Game.h"

#include <optional>

namespace bv
{

class Image;
class Text;

class GameUI_canBuyState : public Behaviour<GameUI_canBuyState>, public IGameUIState
{
public:
    Ref<Image> m_gameIcon;
    Ref<Text> m_gameName;
    Ref<Text> m_gameDescription;
    Ref<Text> m_gamePriceTxt; // the buy button's caption

    void Init(const Game& game) override;
    void OnCloned(const CloneMap& map) override;
    [[nodiscard]] const std::optional<Game>& ShownGame() const { return m_game; }

private:
    std::optional<Game> m_game;
};

} // namespace bv
