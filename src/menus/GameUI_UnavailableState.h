#pragma once
// The face of a game the player's level is still too low for: the greyed icon, the name, the
// short description and the level it opens at.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "menus/IGameUIState.h"
#include "progression/Game.h"

#include <optional>

namespace bv
{

class Image;
class Text;

class GameUI_UnavailableState : public Behaviour<GameUI_UnavailableState>, public IGameUIState
{
public:
    Ref<Image> m_gameIcon;
    Ref<Text> m_gameName;
    Ref<Text> m_gameDescription;
    Ref<Text> m_onLvlText;

    void Init(const Game& game) override;
    void OnCloned(const CloneMap& map) override;
    [[nodiscard]] const std::optional<Game>& ShownGame() const { return m_game; }

private:
    std::optional<Game> m_game;
};

} // namespace bv
