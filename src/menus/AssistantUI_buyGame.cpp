/*
 * Offers a game at the price of the next purchase, which comes from GetNextGamePrice and not from
 * the game itself.
 */
#include "menus/AssistantUI_buyGame.h"

#include "foundation/EventManager.h"
#include "menus/AssistantUI.h"
#include "progression/GameOperations.h"
#include "services/Localization.h"
#include "services/ResourcesLoader.h"

#include <string>

namespace bv
{

void AssistantUI_buyGame::Init(AssistantUI& ui, const AssistantAdvice& data)
{
    m_game = std::get<Game>(data);
    // Kept from the fill, so the event carries the same price the card shows.
    m_gamePrice = GetNextGamePrice();
    ui.SetPicture(ResourcesLoader::GetGameIconSprite(m_game->id));
    ui.SetDescription(Localization::Get(m_game->nameKey));
    ui.ShowPrice(std::to_string(m_gamePrice), ui.m_coinIcon);
}

void AssistantUI_buyGame::OnBtnUseDown()
{
    if (m_game)
        EventManager::OpenDlgAddGameBtnClick.SafeInvoke(*m_game, m_gamePrice, true);
}

} // namespace bv
