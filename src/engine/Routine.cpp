/*
 * Runs coroutine routines one step at a time. StartRoutine gives a routine a RoutineState, and
 * Resume runs its frame to the next co_await. There an await_suspend writes the kind of wait and
 * its target into that state. An ended, failed or stopped routine has its frame destroyed here and
 * is then dropped by its component.
 */
#include "engine/Routine.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace bv
{

RoutineState::~RoutineState()
{
    if (handle)
        handle.destroy();
}

void RoutineState::Resume()
{
    if (done || !handle)
        return;
    // The old wait is cleared before resuming, because the co_await reached during the resume
    // writes the next one into these same fields.
    wait = WaitKind::None;
    predicate = nullptr;
    child.reset();
    running = true;
    handle.resume();
    running = false;
    // The final suspend keeps a finished frame alive, so the promise can still be read here.
    if (auto error = handle.promise().error)
    {
        try
        {
            std::rethrow_exception(error);
        }
        catch (const std::exception& e)
        {
            Log::Error("Routine on {} stopped by an error: {}",
                       owner ? owner->gameObject().Name() : std::string("?"), e.what());
        }
        catch (...)
        {
            Log::Error("Routine on {} stopped by an unknown error",
                       owner ? owner->gameObject().Name() : std::string("?"));
        }
        done = true;
    }
    else if (handle.done())
    {
        done = true;
    }
    // Also reached when Stop ran during the step and left the frame to be destroyed here.
    if (done)
    {
        handle.destroy();
        handle = {};
        predicate = nullptr;
        child.reset();
        if (Component* o = std::exchange(owner, nullptr))
            o->ForgetRoutine(this); // may release the component's reference to us
    }
}

void RoutineState::Stop()
{
    if (!done)
        done = true;
    if (child)
        child->Stop();
    child.reset();
    predicate = nullptr;
    // A routine that stops itself (by disabling its own component, say) finishes its step;
    // Resume destroys the frame once it suspends.
    if (!running && handle)
    {
        handle.destroy();
        handle = {};
    }
}

bool Routine::await_suspend(Handle parent)
{
    RoutineState* parentState = parent.promise().state;
    Component* owner = parentState ? parentState->owner : nullptr;
    if (!owner)
        return false;
    // The child runs to its first wait inside this call. If it already ended, returning false lets
    // the parent carry on without suspending.
    RoutineHandle child = owner->StartRoutine(std::move(*this));
    if (!child.IsRunning())
        return false;
    parentState->wait = WaitKind::Child;
    parentState->child = child.State();
    parentState->waitFrame = Time::FrameCount();
    return true;
}

namespace detail
{
void WaitAwaiter::await_suspend(Routine::Handle h)
{
    RoutineState* s = h.promise().state;
    if (!s)
        return;
    s->wait = kind;
    s->waitFrame = Time::FrameCount();
    switch (kind)
    {
    case WaitKind::Frames:
        // Frames(3) begun in frame 10 targets frame 13.
        s->targetFrame = s->waitFrame + frames;
        break;
    case WaitKind::GameTime:
        s->targetTime = Time::GameTime() + seconds;
        break;
    case WaitKind::RealTime:
        s->targetTime = Time::RealTime() + seconds;
        break;
    case WaitKind::Until:
    case WaitKind::While:
        s->predicate = std::move(predicate);
        break;
    default:
        break;
    }
}
} // namespace detail

} // namespace bv
