/*
 * Runs a component's life-cycle calls and keeps its routines. SetEnabled goes through CallAwake,
 * CallEnable and CallDisable, whose flags drop repeated calls. StartRoutine enters a routine in
 * this component's list and hands it to the world; CallDisable and the destructor stop those still
 * listed.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/detail/World.h"

#include <algorithm>

namespace bv
{

Component::~Component()
{
    for (auto& state : m_routines)
    {
        // Cleared first, so Stop cannot reach back through owner into the list this loop walks.
        state->owner = nullptr;
        state->Stop();
    }
}

Transform& Component::transform() const
{
    return m_gameObject->transform();
}

bool Component::IsActiveAndEnabled() const
{
    return m_enabled && m_gameObject && m_gameObject->ActiveInHierarchy() && !m_destroyed &&
           !m_gameObject->m_destroying && !m_pendingAwake && !m_gameObject->IsTemplate();
}

void Component::SetEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    if (!m_gameObject || m_gameObject->IsTemplate() || m_pendingAwake || m_destroyed ||
        !m_gameObject->ActiveInHierarchy())
        return;
    if (enabled)
    {
        CallAwake();
        CallEnable();
    }
    else
    {
        CallDisable();
    }
}

void Component::CallAwake()
{
    if (m_awoken)
        return;
    m_awoken = true;
    Awake();
}

void Component::CallEnable()
{
    if (m_enableCalled || !m_enabled || m_destroyed)
        return;
    m_enableCalled = true;
    OnEnable();
}

void Component::CallDisable()
{
    // OnDisable runs only after a matching OnEnable, so the two strictly alternate.
    if (!m_enableCalled)
        return;
    StopAllRoutines();
    m_enableCalled = false;
    OnDisable();
}

RoutineHandle Component::StartRoutine(Routine routine)
{
    if (routine.IsEmpty())
        return {};
    if (!IsActiveAndEnabled())
    {
        Log::Warning("Routine not started: {} is inactive or disabled",
                     m_gameObject ? m_gameObject->Name() : std::string("(unattached)"));
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    state->handle = routine.Take();
    state->owner = this;
    state->handle.promise().state = state.get();
    m_routines.push_back(state);
    World::Get().AddRoutine(state);
    // Runs the routine's first stretch now, so its owner and both registrations must be in place;
    // the local pointer keeps the state alive if it ends at once.
    state->Resume();
    return RoutineHandle(state);
}

void Component::StopRoutine(RoutineHandle& handle)
{
    if (const auto& state = handle.State(); state && state->owner == this)
        state->Stop();
    handle.Reset();
}

void Component::StopAllRoutines()
{
    // Moved out first, so a ForgetRoutine call during Stop edits the emptied member list, not the
    // one being walked.
    auto routines = std::move(m_routines);
    m_routines.clear();
    for (auto& state : routines)
        state->Stop();
}

void Component::ForgetRoutine(RoutineState* state)
{
    std::erase_if(m_routines, [state](const auto& s) { return s.get() == state; });
}

} // namespace bv
