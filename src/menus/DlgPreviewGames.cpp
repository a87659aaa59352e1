/*
 * Shows the playable games on a fixed set of tiles. The first opening copies them from the balance
 * and later ones reuse that list; each opening refills the tiles, hides the spare ones and moves
 * those still active into the leading cells.
 */
#include "menus/DlgPreviewGames.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "menus/GameShopUI.h"
#include "progression/Balance.h"
#include "services/Localization.h"

namespace bv
{

void DlgPreviewGames::OpenDlg()
{
    if (!m_gamesFilled)
    {
        m_gamesFilled = true;
        for (const auto& entry : Balance::Instance().GamesDictionary)
            if (entry.second.IsPlayable())
                m_games.push_back(entry.second);
    }
    for (size_t i = 0; i < m_tiles.size(); ++i)
    {
        GameShopUI* tile = m_tiles[i].Get();
        if (!tile)
            continue;
        if (i < m_games.size())
            tile->InitContent(m_games[i]);
        else
            tile->gameObject().SetActive(false);
    }
    // Counts active tiles only, which closes gaps: if tiles 0 and 2 are active, they take cells 0
    // and 1. Once the cells run out, further tiles keep their position.
    size_t cell = 0;
    for (const Ref<GameShopUI>& tile : m_tiles)
    {
        GameShopUI* shown = tile.Get();
        if (!shown || !shown->gameObject().ActiveSelf() || cell >= m_tileCells.size())
            continue;
        if (UIRect* rect = shown->gameObject().GetComponent<UIRect>())
            rect->position = m_tileCells[cell];
        ++cell;
    }
    if (Text* text = m_title.Get())
        text->SetText(Localization::Get("dlg_gamesPreview_title"));
    if (Text* text = m_message.Get())
    {
        text->SetText(Localization::Get("dlg_gamesPreview_message"));
        // The message stands in for the tiles when no game is playable.
        text->gameObject().SetActive(m_games.empty());
    }
    DlgAbstract::OpenDlg();
}

} // namespace bv
