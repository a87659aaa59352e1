#include "hud/DlgExitGame.h"

#include "core/GameController.h"
#include "core/GameInProgress.h"
#include "hud/GameUIController.h"
#include "services/SceneLoader.h"

namespace bv
{

void DlgExitGame::OpenDlg()
{
    if (GameController* controller = GameController::instance.Get())
        controller->SetPause(true);
    DlgAbstract::OpenDlg();
}

void DlgExitGame::CloseDlg()
{
    const bool wasOpen = IsOpened();
    DlgAbstract::CloseDlg();
    GameController* controller = GameController::instance.Get();
    // A game that ended behind the dialog stays paused under its end dialog.
    if (wasOpen && controller && !controller->IsEndOfGame())
        controller->SetPause(false);
}

void DlgExitGame::ExitGame()
{
    if (!IsOpened())
        return;
    CloseDlg();
    GameInProgress::Discard(); // leaving ends the game: nothing to come back to
    SceneLoader::LoadMainMenuAfterGame();
}

void DlgExitGame::RestartGame()
{
    if (!IsOpened())
        return;
    CloseDlg();
    GameInProgress::Discard();
    SceneLoader::RestartScene();
}

void ExitGame_btn::OnBtnDown()
{
    if (!GameUIController::IsTutorialRunning())
        ExitGame_btn::BtnDownEvent.SafeInvoke();
}

} // namespace bv
