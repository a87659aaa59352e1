#pragma once
// Small clip-based animation: named states, each playing a clip that changes the object's
// local scale, sprite alpha or local position over time; transitions fire on triggers or
// bools. Clips are data that scene builders fill in. Animators advance after routines and
// before LateUpdate.
#include "engine/Component.h"
#include "engine/Math.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bv
{

namespace detail
{
void AnimatorsUpdate(float dt);
}

struct Keyframe
{
    float time = 0.0f; // seconds from the clip's start
    float value = 0.0f;
};

enum class AnimProperty
{
    Scale, // uniform local scale
    ScaleX,
    ScaleY,
    Alpha,     // alpha of every SpriteRenderer and UI graphic on the object and its children
    PositionX, // local position
    PositionY,
    Rotation,
};

struct AnimationCurve
{
    AnimProperty property = AnimProperty::Scale;
    std::vector<Keyframe> keys{}; // sorted by time; values between keys are linear
    [[nodiscard]] float Evaluate(float t) const;
};

struct AnimationClip
{
    std::string name{};
    float length = 0.0f; // seconds
    bool loop = false;
    std::vector<AnimationCurve> curves{};
};

/// A transition from `from` ("" = any state) to `to` when the trigger was set or the bool
/// has the given value; with `atEnd` it waits until the current clip has played once.
struct AnimatorTransition
{
    std::string from{};
    std::string to{};
    std::string trigger{};
    std::string boolName{};
    bool boolValue = true;
    bool atEnd = false;
};

class Animator : public Behaviour<Animator>
{
public:
    Animator() = default;
    /// A copy (Instantiate) has the states, transitions, callback and bools, and starts at
    /// its default state.
    Animator(const Animator& o)
        : Behaviour<Animator>(o), states(o.states), transitions(o.transitions),
          defaultState(o.defaultState), unscaledTime(o.unscaledTime), onClipEnd(o.onClipEnd),
          m_bools(o.m_bools)
    {
    }

    std::map<std::string, AnimationClip> states; // state name -> clip
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;
    /// Game time (false) or unscaled time (true).
    bool unscaledTime = false;
    /// Called with the state's name each time its clip reaches its end.
    std::function<void(const std::string&)> onClipEnd;

    /// A trigger stays set until a transition uses it, ResetTrigger, or the animator is
    /// disabled.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    [[nodiscard]] bool IsTriggerSet(const std::string& name) const;
    /// Bools keep their values while the animator is disabled.
    void SetBool(const std::string& name, bool value);
    [[nodiscard]] bool GetBool(const std::string& name) const;
    /// Enters the state from its start and shows its first values now; unknown names are
    /// logged and ignored.
    void Play(const std::string& state);
    [[nodiscard]] bool HasState(const std::string& state) const;
    [[nodiscard]] const std::string& CurrentState() const { return m_current; }
    /// Seconds into the current clip (wrapped for looping clips).
    [[nodiscard]] float StateTime() const { return m_time; }

    /// Enabling enters `defaultState` unless a state was chosen with Play before; disabling
    /// forgets the state and the triggers, so the next enable starts over.
    void OnEnable() override;
    void OnDisable() override;
    /// One frame: moves the clock (reporting clip ends), then takes at most one
    /// transition, then writes the clip's values. The engine calls it each frame.
    void Advance(float dt);

private:
    void EnterState(const std::string& state);
    /// True when it called onClipEnd (which may have changed anything).
    bool MoveClock(const AnimationClip* clip, float dt);
    bool TakeTransition();
    [[nodiscard]] bool CanTake(const AnimatorTransition& t) const;
    [[nodiscard]] const AnimationClip* CurrentClip() const;
    void Apply();
    void Apply(const AnimationClip* clip);
    friend void detail::AnimatorsUpdate(float dt);
    std::string m_current;
    float m_time = 0.0f;
    bool m_endReported = false; // the clip has played through once since it was entered
    uint64_t m_entries = 0;     // counts state entries, so a callback that calls Play is seen
    std::map<std::string, bool> m_bools;
    std::vector<std::string> m_triggers;
    bool m_registered = false; // in the frame loop's list (between OnEnable and OnDisable)
};

} // namespace bv
