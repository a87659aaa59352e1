#pragma once
// The countdown of a timed task, shown in the game header. It runs only when the game was
// started for a task with a time limit, stops while any dialog is open, and raises
// TimerEndedEvent once when the time is up; the controller then decides the game. While
// the game's tutorial runs, time does not pass.
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Widgets.h"
#include "foundation/Event.h"

#include <functional>

namespace bv
{

class DlgAbstract;

class GameTimer : public Behaviour<GameTimer>
{
public:
    /// Raised when the task timer reaches 0.
    static inline Event<> TimerEndedEvent;
    /// Whole seconds left; also read after the game by the task-failure dialog.
    static inline int TimeLeft = 0;
    /// The scene's timer while its object is active (a timed task), else none.
    static inline Ref<GameTimer> instance;

    /// Colour of the seconds while more than kWarningSeconds are left, and from then on.
    static constexpr Color kNormalColor = Color::White();
    static constexpr Color kWarningColor = {250.0f / 255.0f, 120.0f / 255.0f, 120.0f / 255.0f,
                                            1.0f};
    static constexpr int kWarningSeconds = 9;

    // Parts of the header, set by the scene; each may be absent.
    Ref<Text> m_timerText;         // the seconds
    Ref<GameObject> m_clock;       // the clock picture
    Ref<Animator> m_animatorText;  // bool "bulb": the last-seconds effect
    Ref<Animator> m_animatorClock; // runs while counting, frozen while stopped

    /// Whether the game's tutorial is still running (time stands still); when empty the game
    /// controller's answer is used.
    std::function<bool()> isTutorialRunning;

    /// Counting down (not stopped by a dialog, not ended).
    [[nodiscard]] bool IsRunning() const { return m_isStart; }

    /// Shows the timer and counts down from `seconds`; a running countdown starts over.
    void StartTimer(int seconds);
    /// Stops counting; the fraction of the running second is dropped.
    void StopTimer();

    void OnDlgHasBeenOpened(DlgAbstract& dialog);
    void OnAllDlgsClosed();

    void OnCloned(const CloneMap& map) override;
    void OnEnable() override;
    void OnDisable() override;
    /// Runs the timer for a timed task; deactivates the timer's object otherwise.
    void Start() override;
    void Update() override;

private:
    Routine Countdown();
    [[nodiscard]] bool TutorialIsRunning() const;
    void ShowTimeLeft();
    void SetShown(bool shown);

    bool m_isStart = false;
    bool m_isBulb = false;
    RoutineHandle m_timerRoutine;
};

} // namespace bv
