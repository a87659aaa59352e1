/*
 * Shows a tip once, in the game whose number matches the count of games played. Start hides it and
 * checks the count and a stored flag; the routine then waits for the game to start, shows the tip
 * and pauses, and CloseTip resumes.
 */
#include "hud/TipScreen.h"

#include "core/GameController.h"
#include "core/GameInitializer.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "progression/GameStatistics.h"
#include "store/Data.h"

namespace bv
{

void TipScreen::Start()
{
    SetShown(false);
    if (GameStatistics::TotalGamesPlayedCount() != gameNubmer)
        return;
    if (Data::GetInt(gameObject().Name()) == 1)
        return;
    StartRoutine(ShowOnceRoutine());
}

Routine TipScreen::ShowOnceRoutine()
{
    // The start sequence pauses and resumes the game itself; the tip's pause comes after it.
    co_await Wait::Until([] { return GameInitializer::IsRunningGameStarted(); });
    SetShown(true);
    if (GameController* controller = GameController::instance.Get())
        controller->SetPause(true);
    // The flag is stored on showing, not on closing, so a tip left open does not return. Its key
    // is the object's name, so each tip needs its own.
    Data::SetInt(1, gameObject().Name());
}

void TipScreen::CloseTip()
{
    if (!m_isShown)
        return;
    SetShown(false);
    if (GameController* controller = GameController::instance.Get())
        controller->SetPause(false);
}

void TipScreen::SetShown(bool shown)
{
    m_isShown = shown;
    if (Animator* animator = m_animator.Get())
        animator->SetBool("Unhide", shown);
    else if (GameObject* panel = m_panel.Get())
        panel->SetActive(shown);
    if (GameObject* shadow = m_shadow.Get())
        shadow->SetActive(shown);
}

void TipScreen::OnCloned(const CloneMap& map)
{
    m_shadow = map.Remap(m_shadow);
    m_animator = map.Remap(m_animator);
    m_panel = map.Remap(m_panel);
}

} // namespace bv
