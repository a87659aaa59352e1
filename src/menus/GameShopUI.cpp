/*
 * Decides whether a game's tile shows at all, and whether it shows the real pictures or the
 * placeholder, from what User says about ownership and level.
 */
#include "menus/GameShopUI.h"

#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"
#include "menus/DlgHelp.h"
#include "progression/User.h"

namespace bv
{

void GameShopUI::InitContent(const Game& game)
{
    if (User::Instance().HasGame(game.id))
    {
        gameObject().SetActive(false);
        return;
    }
    gameObject().SetActive(true);
    m_game = game;
    gameObject().SetName(game.name);
    RefreshContent();
}

bool GameShopUI::IsAvailable() const
{
    return m_game && User::Instance().CurrentLevel().levelValue >= m_game->lvlReq;
}

void GameShopUI::RefreshContent()
{
    if (!m_game)
        return;
    const bool available = IsAvailable();
    // For a game with id 3 and required level 5, level 4 gives picture 0 and level 5 gives picture
    // 3.
    const int pictureId = available ? m_game->id : 0;
    if (Text* text = m_nameText.Get())
        text->SetText(available ? TranslatedGameName(*m_game) : "");
    // The picture function is tested as well as the image, because calling an empty std::function
    // throws.
    if (Image* icon = m_icon.Get(); icon && m_iconOf)
        icon->sprite = m_iconOf(pictureId);
    if (Image* background = m_background.Get(); background && m_backgroundOf)
        background->sprite = m_backgroundOf(pictureId);
}

} // namespace bv
