#pragma once
// A look at the games of the collection: one tile per playable game of the configuration,
// tile i for game i; the message shows only when there is no game to list.
#include "engine/Math.h"
#include "engine/Ref.h"
#include "hud/DlgAbstract.h"
#include "progression/Game.h"

#include <vector>

namespace bv
{

class GameShopUI;
class Text;

class DlgPreviewGames : public Behaviour<DlgPreviewGames, DlgAbstract>
{
public:
    Ref<Text> m_title;
    Ref<Text> m_message;
    std::vector<Ref<GameShopUI>> m_tiles;
    /// Where the shown tiles go, in order: the tiles of owned games hide and leave no gap.
    std::vector<Vec2> m_tileCells;

    void OpenDlg() override;

    [[nodiscard]] const std::vector<Game>& Games() const { return m_games; }

private:
    std::vector<Game> m_games;
    bool m_gamesFilled = false;
};

} // namespace bv
