#include "menus/GamesListTab.h"

#include "art/Colors.h"
#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"
#include "progression/Balance.h"
#include "progression/TaskObject.h"
#include "progression/User.h"
#include "services/ResourcesLoader.h"
#include "services/SceneLoader.h"
#include "services/Texts.h"

#include <functional>
#include <string>
#include <vector>

namespace bv
{

namespace
{

// How a card looks when its game is not owned.
constexpr float kLockedShade = 0.45f;

Color Dimmed(Color c, float share)
{
    return {c.r * share, c.g * share, c.b * share, c.a};
}

/// "PLAY", the level a locked game opens at, or, once that level is reached, that the game
/// still has to be had.
std::string StatusText(const Game* game, bool owned, int level)
{
    if (owned || !game)
        return Translate("btn_play");
    if (level < game->lvlReq)
        return Translate("lvl_req", std::to_string(game->lvlReq));
    return Translate("lbl_not_owned");
}

/// A card's action; a named type so that a new Init replaces it without touching the
/// card's other listeners (its click trigger's).
struct PlayCardGame
{
    int gameId = 0;

    void operator()() const { GamesListTab::PlayGame(gameId); }
};

} // namespace

void GamesListTab::Init()
{
    const User& user = User::Instance();
    const Balance& balance = Balance::Instance();
    for (Card& card : m_cards)
    {
        const Game* game = balance.FindGame(card.gameId);
        const bool owned = game && user.HasGame(card.gameId);
        const Color colour = art::GameColor(card.gameId);
        if (Text* name = card.name.Get())
        {
            name->SetText(game ? game->GetNameTranslate() : "");
            name->color = owned ? art::kText : art::kTextDim;
        }
        if (Image* face = card.face.Get())
            face->color = owned ? colour : Dimmed(colour, kLockedShade);
        if (Image* icon = card.icon.Get())
            icon->sprite = owned ? ResourcesLoader::GetGameIconSprite(card.gameId)
                                 : ResourcesLoader::GetUnavailableGameIconSprite(card.gameId);
        if (Text* status = card.status.Get())
        {
            status->SetText(StatusText(game, owned, user.CurrentLevel().levelValue));
            status->color = owned ? art::kText : art::kTextDim;
        }
        if (Image* lock = card.lockIcon.Get())
            lock->gameObject().SetActive(!owned);
        if (Button* button = card.button.Get())
        {
            button->interactable = owned;
            std::erase_if(button->onClick, [](const std::function<void()>& action)
                          { return action.target<PlayCardGame>() != nullptr; });
            if (owned)
                button->AddListener(PlayCardGame{card.gameId});
        }
    }
}

void GamesListTab::PlayGame(int gameId)
{
    if (!User::Instance().HasGame(gameId))
        return;
    // Free play: no task rides along from an earlier game.
    TaskObject::Instance().InitTask(std::nullopt);
    SceneLoader::LoadScene(gameId);
}

} // namespace bv
