#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "foundation/GameName.h"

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
