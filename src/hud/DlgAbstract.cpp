/*
 * Keeps the open dialogs in one shared stack and moves a single shade along with it. Opening puts
 * a dialog on top and reports it as opened when its clip ends, or at once when it has no such
 * clip. Closing takes it off the stack and either hands the shade down or, for the last dialog,
 * switches it off and announces that all are closed. The stack's entry points first drop dialogs
 * that were destroyed without being closed.
 */
#include "hud/DlgAbstract.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "services/SplashScreen.h"

#include <algorithm>

namespace bv
{

void DlgAbstract::Awake()
{
    if (Button* close = m_closeButton.Get())
    {
        // The listener holds a Ref instead of this, and looks the dialog up again at each click.
        Ref<DlgAbstract> self = RefAs<DlgAbstract>();
        close->AddListener(
            [self]
            {
                if (DlgAbstract* dialog = self.Get())
                    dialog->CloseDlg();
            });
    }
}

Animator* DlgAbstract::GetAnimator()
{
    if (!m_animatorLookedUp)
    {
        // Set even when no Animator is found, so a dialog without one is searched only once.
        m_animatorLookedUp = true;
        if (Animator* animator = gameObject().GetComponent<Animator>())
            m_animator = animator->RefAs<Animator>();
    }
    return m_animator.Get();
}

void DlgAbstract::OpenDlg()
{
    ForgetDestroyedScreens();
    if (!gameObject().ActiveSelf())
        gameObject().SetActive(true);
    // Drawn after the dialogs already open.
    transform().SetAsLastSibling();
    if (SplashScreen* shade = SplashScreen::instance.Get())
    {
        shade->ShadowOn();
        if (!m_activeScreens.empty())
        {
            // This dialog is not on the stack yet, so back() is the one it is opening over.
            if (DlgAbstract* top = m_activeScreens.back().Get())
                shade->SetParent(&top->transform());
            shade->SetOvverideSorting(false);
        }
    }
    m_isOpened = true;
    // Cleared on every opening, since the clip-end callback reports only while this is false.
    m_hasBeenOpened = false;
    s_isAnyDlgOpen = true;
    m_activeScreens.push_back(RefAs<DlgAbstract>());
    Animator* animator = GetAnimator();
    if (animator && animator->HasState(kOpenState))
    {
        // Hooked before the trigger, so that the callback is in place when the clip starts.
        HookOpeningAnimation();
        animator->SetTrigger(kOpenState);
        return;
    }
    if (animator)
        animator->SetTrigger(kOpenState);
    // Without an opening clip there is nothing to wait for.
    DlgHasBeenOpened();
}

void DlgAbstract::HookOpeningAnimation()
{
    // The callback stays on the animator across openings; hooking again would wrap it inside
    // itself one layer deeper each time.
    if (m_openingHooked)
        return;
    Animator* animator = GetAnimator();
    if (!animator)
        return;
    m_openingHooked = true;
    // The clip's end is the moment the tutorials and the tab strip wait for; a callback the
    // scene set on the animator still runs.
    Ref<DlgAbstract> self = RefAs<DlgAbstract>();
    animator->onClipEnd =
        [self, previous = std::move(animator->onClipEnd)](const std::string& state)
    {
        if (previous)
            previous(state);
        DlgAbstract* dialog = self.Get();
        // Other clips also end here, and the dialog may have been closed before its opening clip
        // finished; neither may be reported as an opening.
        if (dialog && state == kOpenState && dialog->IsOpened() && !dialog->HasBeenOpened())
            dialog->DlgHasBeenOpened();
    };
}

void DlgAbstract::CloseDlg()
{
    ForgetDestroyedScreens();
    SplashScreen* shade = SplashScreen::instance.Get();
    if (m_activeScreens.size() > 1)
    {
        if (shade)
        {
            shade->ReverseParent();
            shade->SetOvverideSorting(true);
        }
        const auto self =
            std::find_if(m_activeScreens.begin(), m_activeScreens.end(),
                         [this](const Ref<DlgAbstract>& d) { return d.Get() == this; });
        if (self != m_activeScreens.end())
            m_activeScreens.erase(self);
        // The shade goes back under the dialog that is now on top.
        if (shade && m_activeScreens.size() > 1)
        {
            // The shade's parent is the dialog beneath the top one, as in OpenDlg. Closing C in
            // [A, B, C] leaves [A, B], and index 0 puts the shade on A, behind B.
            if (DlgAbstract* below = m_activeScreens[m_activeScreens.size() - 2].Get())
                shade->SetParent(&below->transform());
            shade->SetOvverideSorting(false);
        }
    }
    else
    {
        if (shade)
            shade->ShadowOff();
        m_activeScreens.clear();
        s_isAnyDlgOpen = false;
        EventManager::AllDlgsClosedEvent.SafeInvoke();
    }
    gameObject().SetActive(false);
    m_isOpened = false;
}

void DlgAbstract::DlgHasBeenOpened()
{
    m_hasBeenOpened = true;
    EventManager::DlgHasBeenOpenedEvent.SafeInvoke(*this);
}

void DlgAbstract::CloseLastDlg()
{
    ForgetDestroyedScreens();
    if (!m_activeScreens.empty())
        if (DlgAbstract* last = m_activeScreens.back().Get())
            last->CloseDlg();
}

void DlgAbstract::CloseAllScreens()
{
    ForgetDestroyedScreens();
    while (!m_activeScreens.empty())
    {
        const size_t before = m_activeScreens.size();
        if (DlgAbstract* first = m_activeScreens.front().Get())
            first->CloseDlg();
        // Guarantees progress: if closing did not shorten the stack, the front entry is dropped by
        // hand, or the loop would never end.
        if (m_activeScreens.size() == before)
            m_activeScreens.erase(m_activeScreens.begin());
    }
    m_activeScreens.clear();
}

bool DlgAbstract::IsAnyDlgOpen()
{
    ForgetDestroyedScreens();
    return s_isAnyDlgOpen;
}

std::vector<DlgAbstract*> DlgAbstract::ActiveScreens()
{
    ForgetDestroyedScreens();
    std::vector<DlgAbstract*> screens;
    for (const Ref<DlgAbstract>& screen : m_activeScreens)
        screens.push_back(screen.Get());
    return screens;
}

void DlgAbstract::ForgetDestroyedScreens()
{
    // A scene unloaded with a dialog open takes the dialog along; it must not keep the next
    // scene waiting for it to close.
    std::erase_if(m_activeScreens, [](const Ref<DlgAbstract>& d) { return !d.IsValid(); });
    // CloseDlg did not run for these dialogs, so the flag is lowered here. AllDlgsClosedEvent is
    // not raised on this path.
    if (m_activeScreens.empty())
        s_isAnyDlgOpen = false;
}

} // namespace bv
