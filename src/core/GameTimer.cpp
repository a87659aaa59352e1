/*
 * Counts a task's seconds down in a routine that ticks once a second, while Update redraws the
 * number every frame. An opened dialog stops the routine, and closing the last one starts a new
 * routine from TimeLeft. That value is static and is not touched by stopping, so it carries the
 * count over the break.
 */
#include "core/GameTimer.h"

#include "core/GameController.h"
#include "foundation/EventManager.h"
#include "progression/TaskObject.h"

#include <string>

namespace bv
{

void GameTimer::OnCloned(const CloneMap& map)
{
    m_timerText = map.Remap(m_timerText);
    m_clock = map.Remap(m_clock);
    m_animatorText = map.Remap(m_animatorText);
    m_animatorClock = map.Remap(m_animatorClock);
}

void GameTimer::OnEnable()
{
    instance = RefAs<GameTimer>();
    EventManager::DlgHasBeenOpenedEvent.Subscribe(this, &GameTimer::OnDlgHasBeenOpened);
    EventManager::AllDlgsClosedEvent.Subscribe(this, &GameTimer::OnAllDlgsClosed);
}

void GameTimer::OnDisable()
{
    EventManager::DlgHasBeenOpenedEvent.Unsubscribe(this, &GameTimer::OnDlgHasBeenOpened);
    EventManager::AllDlgsClosedEvent.Unsubscribe(this, &GameTimer::OnAllDlgsClosed);
    // Disabling stopped the countdown routine; a later enable waits for StartTimer.
    m_isStart = false;
    // Cleared only while it still points here, so a timer that has registered since keeps its
    // place.
    if (instance.Is(this))
        instance.Reset();
}

void GameTimer::Start()
{
    const TaskObject& carrier = TaskObject::Instance();
    if (carrier.MyTask && carrier.MyTask->timer > 0)
    {
        StartTimer(carrier.MyTask->timer);
        return;
    }
    // Without a time limit the object goes inactive, which also ends its dialog subscriptions, so
    // closing a dialog cannot start a countdown.
    gameObject().SetActive(false);
}

void GameTimer::Update()
{
    if (m_isStart)
        ShowTimeLeft();
}

void GameTimer::StartTimer(int seconds)
{
    m_isStart = true;
    SetShown(true);
    TimeLeft = seconds;
    // The old routine has to end first; two running together would take two seconds off for every
    // real one.
    StopRoutine(m_timerRoutine);
    m_timerRoutine = StartRoutine(Countdown());
    if (Animator* clock = m_animatorClock.Get())
        clock->SetEnabled(true);
    ShowTimeLeft();
}

void GameTimer::StopTimer()
{
    m_isStart = false;
    // Lets ShowTimeLeft switch the effect on again when counting resumes with few seconds left.
    m_isBulb = false;
    if (Animator* text = m_animatorText.Get())
        text->SetBool("bulb", false);
    if (Animator* clock = m_animatorClock.Get())
        clock->SetEnabled(false);
    StopRoutine(m_timerRoutine);
}

void GameTimer::OnDlgHasBeenOpened(DlgAbstract& /*dialog*/)
{
    StopTimer();
}

void GameTimer::OnAllDlgsClosed()
{
    // At 0 nothing restarts, so a dialog closed after the end does not raise TimerEndedEvent a
    // second time.
    if (TimeLeft > 0)
        StartTimer(TimeLeft);
}

Routine GameTimer::Countdown()
{
    while (TimeLeft > 0)
    {
        co_await Wait::Seconds(1.0);
        // Asked after the wait, so a second in which the tutorial ends still counts in full.
        if (!TutorialIsRunning())
            --TimeLeft;
    }
    DelegateExtensions::SafeInvoke(TimerEndedEvent);
}

bool GameTimer::TutorialIsRunning() const
{
    if (isTutorialRunning)
        return isTutorialRunning();
    const GameController* controller = GameController::instance.Get();
    return controller != nullptr && controller->IsTutorialRunning &&
           controller->IsTutorialRunning();
}

void GameTimer::ShowTimeLeft()
{
    const bool warning = TimeLeft <= kWarningSeconds;
    if (Text* text = m_timerText.Get())
    {
        text->SetText(std::to_string(TimeLeft));
        text->color = warning ? kWarningColor : kNormalColor;
    }
    // The flag keeps the animator call to once per run: 10 is still normal, 9 switches the effect
    // on, 8 and below change nothing more.
    if (warning && !m_isBulb)
    {
        m_isBulb = true;
        if (Animator* animator = m_animatorText.Get())
            animator->SetBool("bulb", true);
    }
}

void GameTimer::SetShown(bool shown)
{
    if (Text* text = m_timerText.Get())
        text->SetEnabled(shown);
    if (GameObject* clock = m_clock.Get())
        clock->SetActive(shown);
}

} // namespace bv
