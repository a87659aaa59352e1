#pragma once
// One game's tile in the games preview: hidden when the profile has the game; otherwise its
// name, icon and background once the player's level reaches the game's, and the placeholder
// picture (id 0) with no name before that. The tile's button does nothing.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "progression/Game.h"

#include <functional>
#include <memory>
#include <optional>

namespace bv
{

class Image;
class Sprite;
class Text;

class GameShopUI : public Behaviour<GameShopUI>
{
public:
    Ref<Text> m_nameText;
    Ref<Image> m_icon;
    Ref<Image> m_background;
    /// The pictures of a game id (0: the placeholder), set by the scene.
    std::function<std::shared_ptr<Sprite>(int gameId)> m_iconOf;
    std::function<std::shared_ptr<Sprite>(int gameId)> m_backgroundOf;

    void InitContent(const Game& game);
    void RefreshContent();

    [[nodiscard]] bool IsAvailable() const;
    [[nodiscard]] const std::optional<Game>& ShownGame() const { return m_game; }

private:
    std::optional<Game> m_game;
};

} // namespace bv
