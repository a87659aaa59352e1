#pragma once
// The back key in a game leads to the main menu (the tasks tab when a task was being
// played), while no dialog is open. A run-wide service: made once, kept across scenes.
#include "core/SingletonComponent.h"

namespace bv
{

class GameBackKey : public SingletonComponent<GameBackKey>
{
public:
    void Update() override;

    /// Whether a build index is one of the six games.
    [[nodiscard]] static bool IsGameScene(int buildIndex);
};

} // namespace bv
