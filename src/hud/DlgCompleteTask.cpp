/*
 * Plays the end of a won task as one coroutine: it pauses the game, waits, opens the dialog, fills
 * its labels, credits the experience, waits again and then launches the fireworks and flying
 * objects. The task is moved into the dialog first, so everything after a wait reads the dialog's
 * own copy. ToMenu is the way out and acts only while the dialog is open.
 */
#include "hud/DlgCompleteTask.h"

#include "core/GameController.h"
#include "engine/GameObject.h"
#include "engine/ParticleBurst.h"
#include "engine/ui/Widgets.h"
#include "foundation/RunState.h"
#include "hud/DlgGameOver.h"
#include "hud/GameUIController.h"
#include "progression/GameStatistics.h"
#include "progression/User.h"
#include "services/SceneLoader.h"

#include <fmt/format.h>

#include <utility>

namespace bv
{

int DlgCompleteTask::ExperienceFor(const Task& task, int expPerAction, int deletedRows)
{
    // An award of 20 with 5 per action and 3 removed rows gives 20 + 5 * 3 = 35.
    return task.AwardXP + DlgGameOver::ExperienceForRows(expPerAction, deletedRows);
}

Routine DlgCompleteTask::OnTaskComplete(Task task)
{
    m_task = std::move(task);
    m_addedExperience = 0;
    GameController* controller = GameController::instance.Get();
    if (controller)
        controller->SetPause(true);
    // Read before the wait, so the controller pointer is not used after a suspension. Without a
    // controller the rate is 0 and the task's own award remains.
    const int expPerAction = controller ? controller->ExpPerAction : 0;
    co_await Wait::Seconds(m_delay);

    OpenDlg();
    if (ParticleBurst* rising = m_risingEffect.Get())
        rising->Play();
    if (Text* text = m_goldText.Get())
        text->SetText(fmt::format("+{}", m_task.AwardGold));
    const int experience =
        ExperienceFor(m_task, expPerAction, GameStatistics::Instance().CurrentDeletedRowsCount());
    if (GameObject* view = m_expView.Get())
        view->SetActive(experience > 0);
    if (experience > 0)
    {
        // Credited before the second wait: if the routine is stopped during it, only the effects
        // are lost.
        m_addedExperience = experience;
        User::Instance().ChangeExperience(experience);
        if (Text* text = m_expText.Get())
            text->SetText(fmt::format("+{}", experience));
    }

    co_await Wait::Seconds(m_effectDelay);
    if (ParticleBurst* fireworks = m_fireworks.Get())
        fireworks->Play();
    const GameEffectsService& hooks = RunState::Current().gameEffects;
    const Vec2 from = GameEffects::WorldPointOf(gameObject());
    if (hooks.showCoinsEffect)
        hooks.showCoinsEffect(from, m_task.AwardGold);
    if (experience > 0 && hooks.showExpEffect)
        hooks.showExpEffect(from, experience);
}

void DlgCompleteTask::ToMenu()
{
    // A press while the dialog is not open must not start an interstitial or a scene load.
    if (!IsOpened())
        return;
    CloseDlg();
    GameEffects::ShowInterstitialIfAllowed();
    SceneLoader::LoadMainMenu(SceneLoader::kTasksTab);
}

void DlgCompleteTask::OnCloned(const CloneMap& map)
{
    m_goldText = map.Remap(m_goldText);
    m_expText = map.Remap(m_expText);
    m_expView = map.Remap(m_expView);
    m_risingEffect = map.Remap(m_risingEffect);
    m_fireworks = map.Remap(m_fireworks);
}

} // namespace bv
