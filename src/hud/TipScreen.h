#pragma once
// A tip laid over the game once: in the game scene built when the player has played
// `gameNubmer` games, unless the store already holds 1 under the tip's object name. While it
// shows, the game is paused; closing it resumes the game.
#include "engine/Component.h"
#include "engine/Ref.h"

namespace bv
{

class Animator;
class GameObject;

class TipScreen : public Behaviour<TipScreen>
{
public:
    /// The number of games played at which the tip shows.
    int gameNubmer = 1;
    /// Its backdrop, shown with it.
    Ref<GameObject> m_shadow;
    /// Its animator: the bool "Unhide" shows it. None: the object itself is shown and hidden.
    Ref<Animator> m_animator;
    /// What is shown and hidden when there is no animator (the panel).
    Ref<GameObject> m_panel;

    void Start() override;
    void OnCloned(const CloneMap& map) override;

    /// Hides the tip and resumes the game.
    void CloseTip();
    [[nodiscard]] bool IsShown() const { return m_isShown; }

private:
    Routine ShowOnceRoutine();
    void SetShown(bool shown);

    bool m_isShown = false;
};

} // namespace bv
