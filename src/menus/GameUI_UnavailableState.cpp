/*
 * Fills the locked face of a card from one game, passing over widgets that do not resolve, and
 * keeps the game for ShownGame.
 */
#include "menus/GameUI_UnavailableState.h"

#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"
#include "services/Localization.h"
#include "services/ResourcesLoader.h"

namespace bv
{

void GameUI_UnavailableState::Init(const Game& game)
{
    m_game = game;
    if (Image* icon = m_gameIcon.Get())
        icon->sprite = ResourcesLoader::GetUnavailableGameIconSprite(game.id);
    if (Text* name = m_gameName.Get())
        name->SetText(game.GetNameTranslate());
    if (Text* description = m_gameDescription.Get())
        description->SetText(game.GetShortDescriptionTranslate());
    // Uses the same key and number as the pop-up of the card's level button, so both name the same
    // level.
    if (Text* level = m_onLvlText.Get())
        level->SetText(Localization::GetWithFormat("lvl_req", game.lvlReq));
}

void GameUI_UnavailableState::OnCloned(const CloneMap& map)
{
    // Points a copied face at its own widgets, not the source's.
    m_gameIcon = map.Remap(m_gameIcon);
    m_gameName = map.Remap(m_gameName);
    m_gameDescription = map.Remap(m_gameDescription);
    m_onLvlText = map.Remap(m_onLvlText);
}

} // namespace bv
