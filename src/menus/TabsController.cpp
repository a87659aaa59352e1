/*
 * Moves the strip of tabs by finger, by key or on request, and keeps the footer in step. Update
 * first rules out the times when the strip must hold still, then passes keys and touch on; both
 * end in MoveToTab, which stores the active tab and starts the one slide that may run. Input is
 * switched off when a drag takes hold and comes back when the slide arrives. Dialog events and the
 * tutorial setting only change flags that Update reads.
 */
#include "menus/TabsController.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "foundation/SingletonComponent.h"
#include "hud/DlgAbstract.h"
#include "menus/MainMenuFooter.h"
#include "menus/TabAbstract.h"
#include "menus/TabGames.h"
#include "progression/Balance.h"
#include "progression/User.h"
#include "services/Settings.h"

#include <algorithm>
#include <cmath>

namespace bv
{

namespace
{

// Close enough to the target (reference units) to be put exactly there.
constexpr float kSnapDistance = 0.05f;

// Touches come in screen pixels and the strip moves in reference units: at a scale of 2, a drag of
// 100 pixels moves it 50 units. A scale of zero or less leaves the value undivided.
float PixelsToUnits(float pixels)
{
    const float scale = Canvas::ScaleFactor();
    return scale > 0.0f ? pixels / scale : pixels;
}

} // namespace

void TabsController::Awake()
{
    if (!ClaimSceneInstance(instance, *this))
        return;
    RefreshAssistantButton();
}

void TabsController::OnDestroy()
{
    ReleaseSceneInstance(instance, *this);
}

void TabsController::OnEnable()
{
    EventManager::DlgHasBeenOpenedEvent.Subscribe(this, &TabsController::OnDlgOpened);
    EventManager::AllDlgsClosedEvent.Subscribe(this, &TabsController::OnAllDlgsClosed);
    EventManager::LevelUpEvent.Subscribe(this, &TabsController::OnLevelUp);
    EventManager::ChangeAssistantStateEvent.Subscribe(this, &TabsController::OnAssistantState);
}

void TabsController::OnDisable()
{
    EventManager::DlgHasBeenOpenedEvent.Unsubscribe(this, &TabsController::OnDlgOpened);
    EventManager::AllDlgsClosedEvent.Unsubscribe(this, &TabsController::OnAllDlgsClosed);
    EventManager::LevelUpEvent.Unsubscribe(this, &TabsController::OnLevelUp);
    EventManager::ChangeAssistantStateEvent.Unsubscribe(this, &TabsController::OnAssistantState);
}

MainMenuFooter* TabsController::Footer() const
{
    return m_footer.Get();
}

void TabsController::Update()
{
    // A dialog holds the strip from the moment it starts opening, not only once open.
    if (m_isTutorialRun || m_isAnyDlgOpen || DlgAbstract::IsAnyDlgOpen())
    {
        // A touch that was dragging when the dialog came up lets the strip go back.
        if (m_isTabMoving)
        {
            // The slide started here also switches input back on when it arrives, which the
            // interrupted drag had switched off.
            m_isTabMoving = false;
            MoveToTab(m_activeTabIndex);
        }
        // Forgetting the touch means a finger still down after the dialog closes does nothing
        // until it presses again.
        m_touching = false;
        m_canMove = true;
        return;
    }
    // Input switched off by someone else (the menu's entry) holds the strip still too.
    if (!EventSystem::IsEnabled() && !m_inputOffForStrip)
    {
        m_touching = false;
        return;
    }
    HandleKeys();
    HandleTouch();
}

void TabsController::HandleKeys()
{
    if (m_isTabMoving)
        return;
    // Clamped at both ends, so Left on tab 0 asks for tab 0 again.
    if (Input::IsKeyDown(Key::Left))
        MoveToTab(std::max(m_activeTabIndex - 1, 0));
    else if (Input::IsKeyDown(Key::Right))
        MoveToTab(std::min(m_activeTabIndex + 1, kTabsCount - 1));
}

void TabsController::HandleTouch()
{
    const Vec2 point = Input::PressPosition();
    if (Input::IsPressBegan())
    {
        m_touching = true;
        m_startTouchPosition = point;
        m_currentTouchPosition = point;
        m_startTouchTime = Time::RealTime();
        m_startTabsPosition = StripX();
    }
    if (m_touching && Input::IsPressHeld())
    {
        m_currentTouchPosition = point;
        if (m_isTabMoving && m_canMove)
        {
            // A slide still running from an earlier move would pull the strip away from the
            // finger.
            StopRoutine(m_slide);
            PlaceStrip(m_startTabsPosition +
                       PixelsToUnits(m_currentTouchPosition.x - m_startTouchPosition.x));
        }
        else if (!m_isTabMoving && m_canMove)
        {
            const Vec2 moved = m_currentTouchPosition - m_startTouchPosition;
            // The vertical test comes first, so a move of 25 across and 30 down goes to the scroll
            // view when the threshold is 20.
            if (std::abs(moved.y) > m_minDistanceForMove)
            {
                // The tab's own scroll view has this touch.
                m_canMove = false;
            }
            else if (std::abs(moved.x) > m_minDistanceForMove)
            {
                SetActiveEventSystem(false);
                m_isTabMoving = true;
                // Both starting points are taken again, so the strip does not jump by the
                // threshold already travelled, nor by what a running slide covered since the
                // press. The swipe distance counts from here too, but the touch time still counts
                // from the press.
                m_startTouchPosition = m_currentTouchPosition;
                m_startTabsPosition = StripX();
            }
        }
    }
    if (m_touching && Input::IsPressEnded())
    {
        m_endTouchPosition = point;
        if (m_isTabMoving)
        {
            const float distance = std::abs(m_endTouchPosition.x - m_startTouchPosition.x);
            const double held = Time::RealTime() - m_startTouchTime;
            // With the default tuning, 60 pixels within 0.2 seconds switches, 60 pixels in 0.5
            // seconds goes back, and 120 pixels switches at any pace.
            const bool change = distance > kLongSwipeDistance ||
                                (distance >= m_minSwipeDistance && held < m_minSwipeTime);
            int target = m_activeTabIndex;
            // A finger moving right pulls in the tab on the left, hence the lower index. The
            // result may be -1 or 4 at the ends; MoveToTab then keeps the active tab and slides
            // back to it.
            if (change)
                target += m_endTouchPosition.x > m_startTouchPosition.x ? -1 : 1;
            MoveToTab(target);
        }
        m_canMove = true;
        m_isTabMoving = false;
        m_touching = false;
    }
}

void TabsController::MoveToTab(int tabIndex)
{
    EventManager::TabSlidingEvent.SafeInvoke();
    // An index out of range leaves the active tab as it was, but the slide below still runs and
    // brings the strip back to it.
    if (tabIndex >= 0 && tabIndex < kTabsCount)
        m_activeTabIndex = tabIndex;
    // Two slides with different targets would fight over the strip, so the old one ends first.
    StopRoutine(m_slide);
    m_slide = StartRoutine(SlideRoutine(m_activeTabIndex));
    if (MainMenuFooter* footer = Footer())
        footer->SetActiveButton(m_activeTabIndex);
}

Routine TabsController::SlideRoutine(int tabIndex)
{
    const float target = StripXFor(tabIndex);
    for (;;)
    {
        const float current = StripX();
        // Each step covers only a share of what is left, so without this snap the slide would
        // creep on towards the target.
        if (std::abs(target - current) <= kSnapDistance)
        {
            PlaceStrip(target);
            break;
        }
        // At 60 frames per second and a speed of 12 the share is 0.2: 1000 units left become 800,
        // then 640. The upper limit keeps a long frame from overshooting, and unscaled time keeps
        // the slide independent of the game's time scale.
        const float share = std::clamp(Time::UnscaledDeltaTime() * m_tabMovementSpeed, 0.0f, 1.0f);
        PlaceStrip(current + (target - current) * share);
        co_await Wait::NextFrame();
    }
    SetActiveEventSystem(true);
    EventManager::TabHasBeenOpenedEvent.SafeInvoke(tabIndex);
}

// Places the strip in one step, without a slide and without raising the sliding or opened events.
void TabsController::OpenTabImmediately(int tabIndex)
{
    if (tabIndex < 0 || tabIndex >= kTabsCount)
        return;
    StopRoutine(m_slide);
    m_activeTabIndex = tabIndex;
    PlaceStrip(StripXFor(tabIndex));
    if (MainMenuFooter* footer = Footer())
        footer->SetActiveButtonImmediately(tabIndex);
}

void TabsController::OpenShopTab(const std::string& /*shopSection*/)
{
    MoveToTab(kShopTab);
}

void TabsController::OpenGamesTab()
{
    MoveToTab(kGamesTab);
}

void TabsController::OpenGamesTab(const Game& game)
{
    MoveToTab(kGamesTab);
    if (TabGames* games = TabGames::instance.Get())
        games->GoToGame(game);
}

void TabsController::OpenTasksTab()
{
    MoveToTab(kTasksTab);
}

void TabsController::OpenProfileTab()
{
    MoveToTab(kProfileTab);
}

void TabsController::AddButton()
{
    if (m_activeTabIndex == kGamesTab || m_activeTabIndex == kTasksTab)
        OpenShopTab("");
}

void TabsController::SetSliderTabsActive(bool active)
{
    for (const Ref<TabAbstract>& tab : m_tabs)
        if (TabAbstract* present = tab.Get())
            if (ScrollRect* scroll = present->MyScrollRect())
                scroll->SetEnabled(active);
}

void TabsController::SetActiveEventSystem(bool active)
{
    EventSystem::SetEnabled(active);
    // Records that the strip is the one holding input off, which is what lets Update go on
    // following the drag.
    if (TabsController* controller = instance.Get())
        controller->m_inputOffForStrip = !active;
}

void TabsController::SetHorizontalSliding(bool state)
{
    // Stored inverted: forbidding sliding sets the flag that makes Update return early, which
    // stops the arrow keys as well. Calls to MoveToTab still work.
    m_isTutorialRun = !state;
}

float TabsController::StripX() const
{
    const UIRect* strip = m_strip.Get();
    return strip ? strip->position.x : 0.0f;
}

// The index must lie within 0 to 3, as the array access does not check it. A missing tab or
// rectangle counts as standing at 0.
float TabsController::TabX(int tabIndex) const
{
    const TabAbstract* tab = m_tabs[static_cast<size_t>(tabIndex)].Get();
    const UIRect* rect = tab ? tab->gameObject().GetComponent<UIRect>() : nullptr;
    return rect ? rect->position.x : 0.0f;
}

float TabsController::StripXFor(int tabIndex) const
{
    // The screen's centre is the strip's anchor: a tab is centred when the strip stands at
    // minus the tab's place in it.
    return -TabX(tabIndex);
}

void TabsController::PlaceStrip(float x)
{
    // Only x changes; the height set by the scene stays.
    if (UIRect* strip = m_strip.Get())
        strip->position = {x, strip->position.y};
}

void TabsController::RefreshAssistantButton()
{
    GameObject* button = m_openAssistantBtn.Get();
    if (!button)
        return;
    const int level = User::Instance().CurrentLevel().levelValue;
    button->SetActive(level >= Balance::Instance().StartStats.asisistantLvlReq &&
                      Settings::Assistant());
}

void TabsController::OnDlgOpened(DlgAbstract& /*dialog*/)
{
    m_isAnyDlgOpen = true;
}

void TabsController::OnAllDlgsClosed()
{
    // Cleared only by the event for all dialogs, so closing one of several keeps the strip held.
    m_isAnyDlgOpen = false;
}

void TabsController::OnLevelUp(const Level& /*level*/)
{
    RefreshAssistantButton();
}

void TabsController::OnAssistantState(bool /*on*/)
{
    RefreshAssistantButton();
}

} // namespace bv
