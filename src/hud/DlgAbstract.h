#pragma once
// The base of every dialog: one stack of open dialogs for the whole program, the scene's
// backdrop (SplashScreen) behind the top one, and the events that tell when a dialog has
// opened and when the last one closed. A dialog object lives as long as its scene and is
// only shown and hidden.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Widgets.h"

#include <vector>

namespace bv
{

class Animator;

class DlgAbstract : public Behaviour<DlgAbstract>
{
public:
    /// Bound by the scene to CloseDlg.
    Ref<Button> m_closeButton;

    void Awake() override;

    /// Shows the dialog on top of those already open. Overrides end by calling the base.
    virtual void OpenDlg();
    /// Hides the dialog; the backdrop goes when no other dialog stays open.
    virtual void CloseDlg();

    /// Raises DlgHasBeenOpenedEvent. A dialog whose Animator has an "Open" state calls it
    /// when that clip ends; one without calls it as it opens.
    void DlgHasBeenOpened();
    /// Whether the opening has finished (DlgHasBeenOpened was called since the last opening).
    [[nodiscard]] bool HasBeenOpened() const { return m_hasBeenOpened; }

    static constexpr const char* kOpenState = "Open";

    [[nodiscard]] bool IsOpened() const { return m_isOpened; }
    [[nodiscard]] Animator* GetAnimator();
    [[nodiscard]] Button* CloseBtn() const { return m_closeButton.Get(); }

    /// Closes the most recently opened dialog (the back key).
    static void CloseLastDlg();
    /// Closes every open dialog, oldest first.
    static void CloseAllScreens();
    /// Whether a dialog is open. Dialogs whose scene is gone no longer count.
    [[nodiscard]] static bool IsAnyDlgOpen();
    /// The open dialogs, oldest first.
    [[nodiscard]] static std::vector<DlgAbstract*> ActiveScreens();

private:
    static void ForgetDestroyedScreens();

    void HookOpeningAnimation();

    bool m_isOpened = false;
    bool m_hasBeenOpened = false;
    bool m_openingHooked = false;
    Ref<Animator> m_animator;
    bool m_animatorLookedUp = false;

    static inline std::vector<Ref<DlgAbstract>> m_activeScreens;
    static inline bool s_isAnyDlgOpen = false;
};

} // namespace bv
