/*
 * Runs the start sequence of a game scene as one routine. The game is paused first, then the
 * camera, controller and statistics are set up from the configured game. The board and the first
 * figures are awaited in turn, because a stored game is put back over them. Only after the
 * tutorial steps is the pause lifted and the start reported as finished.
 */
#include "core/GameInitializer.h"

#include "core/CameraController.h"
#include "core/FigureSpawner.h"
#include "core/GameController.h"
#include "core/GameInProgress.h"
#include "core/Grid.h"
#include "engine/Log.h"
#include "progression/Balance.h"
#include "progression/GameStatistics.h"

namespace bv
{

bool GameInitializer::IsRunningGameStarted()
{
    const GameController* controller = GameController::instance.Get();
    if (!controller)
        return false;
    const GameInitializer* initializer = controller->gameObject().GetComponent<GameInitializer>();
    return !initializer || initializer->IsGameStarted();
}

void GameInitializer::Start()
{
    StartRoutine(StartGame());
}

Routine GameInitializer::StartGame()
{
    GameController* controller = GameController::instance.Get();
    if (!controller)
    {
        Log::Warning("GameInitializer: the scene has no game controller");
        co_return;
    }
    controller->SetPause(true);
    if (CameraController* camera = m_cameraController.Get())
        camera->CalculateCamera();

    const Game* game = Balance::Instance().FindGame(ToString(m_gameName));
    if (!game)
    {
        Log::Warning("GameInitializer: no game {} in the configuration", ToString(m_gameName));
        co_return;
    }
    controller->Init(*game);
    GameStatistics::Instance().Init(game->id);

    if (Grid* grid = Grid::instance.Get())
        co_await grid->InstantiateGrid();
    if (FigureSpawner* spawner = FigureSpawner::instance.Get())
        co_await spawner->FirstSpawn();
    // A game the window's closing or a crash interrupted goes on where it was.
    if (GameInProgress* saved = GameInProgress::instance.Get())
        saved->Restore();

    // The menu scenario is waited for only when it really started and there is a function to ask
    // about it; calling an empty std::function would throw.
    if (m_tryMenuTutorial && m_tryMenuTutorial() && m_isMenuTutorialRunning)
        co_await Wait::While(m_isMenuTutorialRunning);
    if (m_startGameTutorial)
        m_startGameTutorial();

    // Looked up again instead of using the pointer from the top, since the scene may have changed
    // during the waits.
    if (GameController* still = GameController::instance.Get())
        still->SetPause(false);
    m_started = true;
}

} // namespace bv
