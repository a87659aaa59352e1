#include "engine/Animator.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/detail/Systems.h"
#include "engine/ui/Widgets.h"

#include <algorithm>
#include <memory>

namespace bv
{

namespace
{

// Every enabled animator, in the order they were enabled (so frames repeat exactly). The
// weak half lets the frame loop reach them without trusting the raw pointer.
struct Registered
{
    Animator* animator;
    std::weak_ptr<Component> weak;
};
std::vector<Registered> s_animators;

// The frame loop's copy of the list; kept so that a frame does not allocate it again.
std::vector<Registered> s_snapshot;

/// The clip's playing time: its length, or the last key when no length was given.
float ClipLength(const AnimationClip& clip)
{
    if (clip.length > 0.0f)
        return clip.length;
    float last = 0.0f;
    for (const AnimationCurve& curve : clip.curves)
        if (!curve.keys.empty())
            last = std::max(last, curve.keys.back().time);
    return last;
}

/// Every sprite and UI graphic under `object`, inactive ones too. A fade writes this every
/// frame of its clip (and of a clip that holds its last value), so it walks the hierarchy in
/// place instead of gathering lists first.
void SetAlphaInHierarchy(const GameObject& object, float alpha)
{
    for (const auto& component : object.Components())
    {
        if (component->IsDestroyed())
            continue;
        if (auto* renderer = dynamic_cast<SpriteRenderer*>(component.get()))
            renderer->SetAlpha(alpha);
        else if (auto* graphic = dynamic_cast<Graphic*>(component.get()))
            graphic->color.a = alpha;
    }
    for (const Transform* child : object.transform().Children())
        SetAlphaInHierarchy(child->gameObject(), alpha);
}

} // namespace

float AnimationCurve::Evaluate(float t) const
{
    if (keys.empty())
        return 0.0f;
    if (t <= keys.front().time)
        return keys.front().value;
    if (t >= keys.back().time)
        return keys.back().value;
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float time, const Keyframe& k) { return time < k.time; });
    auto prev = next - 1;
    const float span = next->time - prev->time;
    if (span <= 0.0f)
        return next->value;
    return Lerp(prev->value, next->value, (t - prev->time) / span);
}

void Animator::SetTrigger(const std::string& name)
{
    if (!IsTriggerSet(name))
        m_triggers.push_back(name);
}

void Animator::ResetTrigger(const std::string& name)
{
    std::erase(m_triggers, name);
}

bool Animator::IsTriggerSet(const std::string& name) const
{
    return std::find(m_triggers.begin(), m_triggers.end(), name) != m_triggers.end();
}

void Animator::SetBool(const std::string& name, bool value)
{
    m_bools[name] = value;
}

bool Animator::GetBool(const std::string& name) const
{
    auto it = m_bools.find(name);
    return it != m_bools.end() && it->second;
}

bool Animator::HasState(const std::string& state) const
{
    return states.contains(state);
}

void Animator::Play(const std::string& state)
{
    if (!HasState(state))
    {
        Log::Warning("Animator on {}: no state {}", gameObject().Name(), state);
        return;
    }
    EnterState(state);
    Apply();
}

void Animator::OnEnable()
{
    if (!m_registered)
        s_animators.push_back({this, weak_from_this()});
    m_registered = true;
    if (m_current.empty() && HasState(defaultState))
    {
        EnterState(defaultState);
        Apply();
    }
}

void Animator::OnDisable()
{
    std::erase_if(s_animators, [this](const Registered& r) { return r.animator == this; });
    m_registered = false;
    m_current.clear();
    m_time = 0.0f;
    m_triggers.clear();
}

void Animator::Advance(float dt)
{
    if (m_current.empty())
    {
        // States are often filled in after AddComponent already enabled the animator.
        if (!HasState(defaultState))
            return;
        EnterState(defaultState);
    }
    const uint64_t entries = m_entries;
    const AnimationClip* clip = CurrentClip();
    const bool calledBack = MoveClock(clip, dt);
    if (m_entries != entries || m_current.empty() || !IsActiveAndEnabled())
        return; // an end callback chose a state itself, or switched us off
    // The clip is looked up again only when a transition changed the state or a callback may
    // have changed the states: name lookups per animator per frame were a tenth of a bot's
    // frame.
    const bool moved = TakeTransition();
    Apply(moved || calledBack ? CurrentClip() : clip);
}

void Animator::EnterState(const std::string& state)
{
    m_current = state;
    m_time = 0.0f;
    m_endReported = false;
    ++m_entries;
}

bool Animator::MoveClock(const AnimationClip* clip, float dt)
{
    if (!clip)
        return false;
    const float length = ClipLength(*clip);
    m_time += std::max(dt, 0.0f);
    const uint64_t entries = m_entries;
    bool calledBack = false;

    if (clip->loop && length > 0.0f)
    {
        // One call per completed loop, even when a long frame spans several.
        while (m_time >= length)
        {
            m_time -= length;
            m_endReported = true;
            if (!onClipEnd)
                continue;
            onClipEnd(std::string(m_current)); // a copy: the callback may change m_current
            calledBack = true;
            if (m_entries != entries)
                return true;
        }
        return calledBack;
    }
    if (m_time >= length)
    {
        m_time = length;
        if (!m_endReported)
        {
            m_endReported = true;
            if (onClipEnd)
            {
                onClipEnd(std::string(m_current));
                return true;
            }
        }
    }
    return false;
}

bool Animator::CanTake(const AnimatorTransition& t) const
{
    // Cheapest tests first: most transitions wait on a trigger that is not set.
    if (!t.trigger.empty() && !IsTriggerSet(t.trigger))
        return false;
    if (t.atEnd && !m_endReported)
        return false;
    const bool fromHere = t.from.empty() ? true : t.from == m_current;
    if (!fromHere)
        return false;
    // From any state, a condition that holds for many frames would restart the target
    // state every frame; only a trigger (used once) may re-enter it.
    if (t.from.empty() && t.to == m_current && t.trigger.empty())
        return false;
    if (!t.boolName.empty() && GetBool(t.boolName) != t.boolValue)
        return false;
    return HasState(t.to);
}

bool Animator::TakeTransition()
{
    for (const AnimatorTransition& t : transitions)
    {
        if (!CanTake(t))
            continue;
        if (!t.trigger.empty())
            ResetTrigger(t.trigger);
        EnterState(t.to);
        return true;
    }
    return false;
}

const AnimationClip* Animator::CurrentClip() const
{
    auto it = states.find(m_current);
    return it == states.end() ? nullptr : &it->second;
}

void Animator::Apply()
{
    Apply(CurrentClip());
}

void Animator::Apply(const AnimationClip* clip)
{
    if (!clip)
        return;
    Transform& t = transform();
    for (const AnimationCurve& curve : clip->curves)
    {
        if (curve.keys.empty())
            continue;
        const float v = curve.Evaluate(m_time);
        switch (curve.property)
        {
        case AnimProperty::Scale:
            t.SetLocalScale(v);
            break;
        case AnimProperty::ScaleX:
            t.SetLocalScale(Vec2{v, t.LocalScale().y});
            break;
        case AnimProperty::ScaleY:
            t.SetLocalScale(Vec2{t.LocalScale().x, v});
            break;
        case AnimProperty::Alpha:
            SetAlphaInHierarchy(gameObject(), v);
            break;
        case AnimProperty::PositionX:
        {
            Vec3 p = t.LocalPosition();
            p.x = v;
            t.SetLocalPosition(p);
            break;
        }
        case AnimProperty::PositionY:
        {
            Vec3 p = t.LocalPosition();
            p.y = v;
            t.SetLocalPosition(p);
            break;
        }
        case AnimProperty::Rotation:
            t.SetLocalRotation(v);
            break;
        }
    }
}

namespace detail
{

void AnimatorsUpdate(float dt)
{
    // A clip-end callback may enable, disable or destroy animators; walk a snapshot and
    // skip the ones that left the list meanwhile.
    s_snapshot = s_animators;
    const float unscaled = Time::UnscaledDeltaTime();
    for (const Registered& entry : s_snapshot)
    {
        auto component = entry.weak.lock();
        auto* animator = static_cast<Animator*>(component.get());
        if (!animator || animator->IsDestroyed() || !animator->m_registered)
            continue;
        animator->Advance(animator->unscaledTime ? unscaled : dt);
    }
    s_snapshot.clear(); // holds no animator beyond the frame
}

} // namespace detail

} // namespace bv
