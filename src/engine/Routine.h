#pragma once
// Per-frame routines as C++20 coroutines.
//
// A routine is a function returning Routine that uses co_await with the waits below. It is
// started on a component with Component::StartRoutine, which runs it at once up to its first
// wait (as the frame's caller expects: code before the first wait happens inside the call).
// Afterwards the engine resumes it once per frame, after every Update and before the
// animators and LateUpdate, when its wait is over:
//   Wait::Frames(n)       after n frames (Frames(1) is the next frame)
//   Wait::Seconds(s)      when game time (scaled by Time::TimeScale) has advanced by s
//   Wait::RealSeconds(s)  when unscaled time has advanced by s
//   Wait::Until(f)        in the first later frame in which f() is true
//   Wait::While(f)        in the first later frame in which f() is false
//   co_await OtherRoutine(...)  starts it on the same component and resumes when it ends
// A predicate that captures something with a destructor (a shared_ptr, a string) is made
// before the co_await expression, not inside it: g++ 12 destroys such captures twice.
// No wait ends in the frame it began, so a routine never resumes twice in one frame.
// A routine stops (its frame is destroyed, locals released) when its component is disabled
// or destroyed, on StopRoutine/StopAllRoutines, or when it throws (the error is logged).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace bv
{

class Component;
struct RoutineState;

enum class WaitKind : uint8_t
{
    None,
    Frames,
    GameTime,
    RealTime,
    Until,
    While,
    Child,
};

class Routine
{
public:
    struct promise_type
    {
        RoutineState* state = nullptr;
        std::exception_ptr error;

        Routine get_return_object()
        {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept
    {
        if (this != &o)
        {
            Release();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Release(); }

    /// Hands the coroutine over (to the scheduler).
    Handle Take() { return std::exchange(m_handle, {}); }
    [[nodiscard]] bool IsEmpty() const { return !m_handle; }

    // Awaiting a routine from another routine starts it on the same component.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    void Release()
    {
        if (m_handle)
            m_handle.destroy();
        m_handle = {};
    }
    Handle m_handle;
};

/// The scheduler's record of one started routine; shared by the handle given to the caller.
struct RoutineState
{
    Routine::Handle handle;
    Component* owner = nullptr;
    WaitKind wait = WaitKind::None;
    int64_t waitFrame = 0;   // frame in which the wait began
    int64_t targetFrame = 0; // Frames
    double targetTime = 0.0; // GameTime / RealTime
    std::function<bool()> predicate;
    std::shared_ptr<RoutineState> child;
    bool done = false;
    bool running = false; // inside resume: destruction waits until it returns

    ~RoutineState();
    void Resume();
    /// Ends the routine now (or right after it returns, when it is the one running).
    void Stop();
};

/// What StartRoutine gives back: lets the caller stop the routine or ask whether it ended.
class RoutineHandle
{
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : m_state(std::move(s)) {}
    [[nodiscard]] bool IsRunning() const { return m_state && !m_state->done; }
    [[nodiscard]] bool IsValid() const { return m_state != nullptr; }
    [[nodiscard]] const std::shared_ptr<RoutineState>& State() const { return m_state; }
    void Reset() { m_state.reset(); }

private:
    std::shared_ptr<RoutineState> m_state;
};

namespace detail
{
struct WaitAwaiter
{
    WaitKind kind;
    int64_t frames = 0;
    double seconds = 0.0;
    std::function<bool()> predicate;

    bool await_ready() const noexcept { return kind == WaitKind::Frames && frames <= 0; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
} // namespace detail

namespace Wait
{
inline detail::WaitAwaiter Frames(int64_t n)
{
    return {WaitKind::Frames, n, 0.0, {}};
}
inline detail::WaitAwaiter NextFrame()
{
    return {WaitKind::Frames, 1, 0.0, {}};
}
inline detail::WaitAwaiter Seconds(double s)
{
    return {WaitKind::GameTime, 0, s, {}};
}
inline detail::WaitAwaiter RealSeconds(double s)
{
    return {WaitKind::RealTime, 0, s, {}};
}
inline detail::WaitAwaiter Until(std::function<bool()> f)
{
    return {WaitKind::Until, 0, 0.0, std::move(f)};
}
inline detail::WaitAwaiter While(std::function<bool()> f)
{
    return {WaitKind::While, 0, 0.0, std::move(f)};
}
} // namespace Wait

} // namespace bv
