/*
 * Runs a four-step scenario that starts on the games tab and moves to the tasks tab. Step 2 sets
 * off two things at once: the tab move, whose opened callback leads to step 3, and a routine that
 * scrolls the tasks tab by itself.
 */
#include "tutorials/Scenario1_Hello.h"

#include "engine/Time.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/EventManager.h"
#include "menus/TabAbstract.h"
#include "menus/TabsController.h"

#include <algorithm>

namespace bv
{

void Scenario1_Hello::SetStep(int step)
{
    MenuScenario::SetStep(step);
    switch (step)
    {
    case 1:
        EventManager::FirstTutorialStart.SafeInvoke();
        OpenTabImmediately(TabsController::kGamesTab);
        Freeze();
        ShowMessage(0);
        DimAll();
        break;
    case 2:
        CloseMessage(0);
        Undim();
        MoveToTab(TabsController::kTasksTab);
        StartRoutine(GlideTasksTabToItsEnd());
        break;
    case 3:
        DimAll();
        ShowMessage(1);
        break;
    case 4:
        CloseMessage(1);
        Undim();
        Unfreeze();
        EndTutorial();
        break;
    default:
        break;
    }
}

void Scenario1_Hello::OnTabHasBeenOpened(int tabIndex)
{
    // The step test keeps an opening of the tasks tab at another step from jumping the scenario to
    // step 3.
    if (tabIndex == TabsController::kTasksTab && CurrentStep == 2)
        SetStep(3);
}

Routine Scenario1_Hello::GlideTasksTabToItsEnd()
{
    co_await Wait::Seconds(m_glideDelay);
    TabsController* tabs = TabsController::instance.Get();
    TabAbstract* tab = tabs ? tabs->Tabs()[TabsController::kTasksTab].Get() : nullptr;
    ScrollRect* scroll = tab ? tab->MyScrollRect() : nullptr;
    if (!scroll)
        co_return;
    const float from = scroll->VerticalNormalizedPosition();
    // The position falls linearly: with m_glideTime at 0.5, t = 0.25 gives half of the starting
    // value. A glide time of zero skips the loop, so the division is not reached.
    for (float t = 0.0f; t < m_glideTime; t += Time::DeltaTime())
    {
        scroll->SetVerticalNormalizedPosition(from *
                                              (1.0f - std::clamp(t / m_glideTime, 0.0f, 1.0f)));
        co_await Wait::NextFrame();
    }
    // The loop stops once t reaches m_glideTime, so its last write can still be above 0; this one
    // lands on the end.
    scroll->SetVerticalNormalizedPosition(0.0f);
}

} // namespace bv
