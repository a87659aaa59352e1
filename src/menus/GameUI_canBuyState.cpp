/*
 * Fills the purchase face of a card from one game and keeps that game for ShownGame; the press
 * itself is handled by the card.
 */
#include "menus/GameUI_canBuyState.h"

#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"
#include "services/Localization.h"
#include "services/ResourcesLoader.h"

namespace bv
{

void GameUI_canBuyState::Init(const Game& game)
{
    m_game = game;
    if (Image* icon = m_gameIcon.Get())
        icon->sprite = ResourcesLoader::GetBlueGameIconSprite(game.id);
    if (Text* name = m_gameName.Get())
        name->SetText(game.GetNameTranslate());
    // Only a caption is set here; the card asks for the price when the button is pressed.
    if (Text* price = m_gamePriceTxt.Get())
        price->SetText(Localization::Get("btn_buy"));
    if (Text* description = m_gameDescription.Get())
        description->SetText(game.GetShortDescriptionTranslate());
}

void GameUI_canBuyState::OnCloned(const CloneMap& map)
{
    // With the source's refs left in place, Init on a copy would overwrite the source's face.
    m_gameIcon = map.Remap(m_gameIcon);
    m_gameName = map.Remap(m_gameName);
    m_gameDescription = map.Remap(m_gameDescription);
    m_gamePriceTxt = map.Remap(m_gamePriceTxt);
}

} // namespace bv
