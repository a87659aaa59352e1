/*
 * Fills the card face of a game that cannot be played yet; the game is read once and not kept.
 */
#include "menus/GameUI_ComingState.h"

#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"
#include "progression/Game.h"
#include "services/Localization.h"
#include "services/ResourcesLoader.h"

namespace bv
{

void GameUI_ComingState::Init(const Game& game)
{
    if (Image* icon = m_gameIcon.Get())
        icon->sprite = ResourcesLoader::GetGameIconSprite(0);
    if (Text* name = m_gameName.Get())
        name->SetText(Localization::Get(game.nameKey));
    if (Text* coming = m_coming.Get())
        coming->SetText(Localization::Get("phrase_coming_in"));
}

void GameUI_ComingState::OnCloned(const CloneMap& map)
{
    // Without this a copied face would go on writing into the source's icon and texts.
    m_gameIcon = map.Remap(m_gameIcon);
    m_gameName = map.Remap(m_gameName);
    m_coming = map.Remap(m_coming);
}

} // namespace bv
