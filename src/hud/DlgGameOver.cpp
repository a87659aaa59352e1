/*
 * Pays and shows the experience for the rows removed in a free game, in a coroutine with one wait
 * before the opening and one before the flying effect. When there is nothing to pay it ends early,
 * touching neither the profile nor the effect. Both buttons close the dialog before they load a
 * scene, and do nothing while it is not open.
 */
#include "hud/DlgGameOver.h"

#include "core/GameController.h"
#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"
#include "foundation/RunState.h"
#include "hud/GameUIController.h"
#include "progression/GameStatistics.h"
#include "progression/User.h"
#include "services/SceneLoader.h"

#include <fmt/format.h>

namespace bv
{

int DlgGameOver::ExperienceForRows(int expPerAction, int deletedRows)
{
    // DlgCompleteTask uses this too, so both endings rate rows alike: 2 for each of 6 rows gives
    // 12.
    return expPerAction * deletedRows;
}

Routine DlgGameOver::OnGameOver()
{
    co_await Wait::Seconds(m_delay);
    OpenDlg();
    const GameController* controller = GameController::instance.Get();
    const int expPerAction = controller ? controller->ExpPerAction : 0;
    m_addedExperience =
        ExperienceForRows(expPerAction, GameStatistics::Instance().CurrentDeletedRowsCount());
    if (Text* text = m_expText.Get())
        text->SetText(fmt::format("+ {}", m_addedExperience));
    if (m_addedExperience <= 0)
    {
        m_addedExperience = 0;
        if (GameObject* view = m_expView.Get())
            view->SetActive(false);
        co_return;
    }
    // Switched on explicitly, since an earlier opening with nothing to pay may have hidden it.
    if (GameObject* view = m_expView.Get())
        view->SetActive(true);
    User::Instance().ChangeExperience(m_addedExperience);
    // The copy lives in the coroutine's frame, so the effect shows this amount even if the member
    // changes during the wait.
    const int amount = m_addedExperience;
    co_await Wait::Seconds(m_effectDelay);
    if (RunState::Current().gameEffects.showExpEffect)
        RunState::Current().gameEffects.showExpEffect(GameEffects::WorldPointOf(gameObject()),
                                                      amount);
}

void DlgGameOver::ExitToMenu()
{
    if (!IsOpened())
        return;
    CloseDlg();
    GameEffects::ShowInterstitialIfAllowed();
    SceneLoader::LoadMainMenu(SceneLoader::kGamesTab);
}

void DlgGameOver::RestartGame()
{
    if (!IsOpened())
        return;
    CloseDlg();
    GameEffects::ShowInterstitialIfAllowed();
    SceneLoader::RestartScene();
}

void DlgGameOver::OnCloned(const CloneMap& map)
{
    m_expText = map.Remap(m_expText);
    m_expView = map.Remap(m_expView);
}

} // namespace bv
