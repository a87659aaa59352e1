#pragma once
// Delayed calls on a scene component: the wait runs as one of the component's routines, so
// it stops when the component is disabled or destroyed.
#include "engine/Component.h"
#include "engine/Routine.h"

#include <functional>
#include <utility>

namespace bv
{

struct BehaviourExtensions
{
    /// Calls `action` once after `seconds` of game time; the handle can stop it.
    static RoutineHandle Invoke(Component& component, std::function<void()> action, float seconds)
    {
        return component.StartRoutine(InvokeImpl(std::move(action), seconds));
    }

    /// The same with one argument, captured now.
    template <class Arg, class Value>
    static RoutineHandle Invoke(Component& component, std::function<void(Arg)> action,
                                float seconds, Value argument)
    {
        return Invoke(
            component,
            [action = std::move(action), argument = std::move(argument)]() { action(argument); },
            seconds);
    }

    static Routine InvokeImpl(std::function<void()> action, float seconds);
};

} // namespace bv
