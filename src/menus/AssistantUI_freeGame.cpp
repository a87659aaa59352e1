/*
 * Shows an owned game and, when pressed, closes the screens, clears the current task, loads the
 * game's scene and announces free play, in that order.
 */
#include "menus/AssistantUI_freeGame.h"

#include "foundation/EventManager.h"
#include "hud/DlgAbstract.h"
#include "menus/AssistantUI.h"
#include "progression/TaskObject.h"
#include "services/Localization.h"
#include "services/ResourcesLoader.h"
#include "services/SceneLoader.h"

namespace bv
{

void AssistantUI_freeGame::Init(AssistantUI& ui, const AssistantAdvice& data)
{
    m_game = std::get<Game>(data);
    ui.SetPicture(ResourcesLoader::GetGameIconSprite(m_game->id));
    ui.SetDescription(Localization::Get(m_game->nameKey));
    ui.ShowButtonText("btn_play");
}

void AssistantUI_freeGame::OnBtnUseDown()
{
    if (!m_game)
        return;
    // Copied up front, so the steps after the screens close no longer read this state.
    const int gameId = m_game->id;
    DlgAbstract::CloseAllScreens();
    // Free play: no task rides along from an earlier game.
    TaskObject::Instance().InitTask(std::nullopt, std::nullopt);
    SceneLoader::LoadScene(gameId);
    EventManager::FreePlayBtnDownEvent.SafeInvoke(gameId, true);
}

} // namespace bv
