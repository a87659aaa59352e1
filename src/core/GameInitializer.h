#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "foundation/GameName.h"

#include <functional>

namespace bv
{

class CameraController;

/// Builds the game when its scene starts: paused, camera fitted, controller initialised,
/// board built, first figures dealt, an interrupted game put back, tutorial started, resumed.
class GameInitializer : public Behaviour<GameInitializer>
{
public:
    GameName m_gameName = GameName::Korvid;   // setting of the scene
    Ref<CameraController> m_cameraController; // or none
    /// The scene's tutorials, given by its builder (empty: none). The menu's scenario is
    /// offered first, and the start waits while the one it started runs; then the game's own
    /// tutorial starts, or goes when it was finished before.
    std::function<bool()> m_tryMenuTutorial;
    std::function<bool()> m_isMenuTutorialRunning;
    std::function<void()> m_startGameTutorial;

    /// True once the start sequence has finished.
    [[nodiscard]] bool IsGameStarted() const { return m_started; }
    /// True once the running scene's game has been built (a scene whose controller has no
    /// start sequence counts as started); false without a game.
    [[nodiscard]] static bool IsRunningGameStarted();

    void Start() override;

private:
    Routine StartGame();
    bool m_started = false;
};

} // namespace bv
