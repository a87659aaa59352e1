#pragma once
// The way out of a tutorial that players expect: shown at every step of a running tutorial,
// above its dimming; a press finishes the tutorial for good and leaves the game or the menu as
// the tutorial's end would.
#include "engine/Component.h"
#include "engine/Ref.h"

namespace bv
{

class GameObject;

class TutorialSkipButton : public Behaviour<TutorialSkipButton>
{
public:
    /// The button's object (or a panel holding it): shown and hidden from here, so this
    /// component sits on an object that stays active.
    Ref<GameObject> m_view;

    /// Whether a tutorial is running that a skip would end.
    [[nodiscard]] static bool IsAnyTutorialRunning();
    /// Ends the running tutorial for good.
    static void Skip();

    void Awake() override;
    void LateUpdate() override;
};

} // namespace bv
