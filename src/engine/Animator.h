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

struct Keyframe
{
    float time = 0.0f; // seconds from the clip's start
    float value = 0.0f;
};

enum class AnimProperty
{
    Scale,     // uniform local scale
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
    std::vector<Keyframe> keys; // sorted by time; values between keys are linear
    [[nodiscard]] float Evaluate(float t) const;
};

struct AnimationClip
{
    std::string name;
    float length = 0.0f; // seconds
    bool loop = false;
    std::vector<AnimationCurve> curves;
};

/// A transition from `from` ("" = any state) to `to` when the trigger was set or the bool
/// has the given value; with `atEnd` it waits until the current clip has played once.
struct AnimatorTransition
{
    std::string from;
    std::string to;
    std::string trigger;
    std::string boolName;
    bool boolValue = true;
    bool atEnd = false;
};

class Animator : public Behaviour<Animator>
{
public:
    std::map<std::string, AnimationClip> states; // state name -> clip
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;
    /// Game time (false) or unscaled time (true).
    bool unscaledTime = false;
    /// Called with the state's name each time its clip reaches its end.
    std::function<void(const std::string&)> onClipEnd;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    [[nodiscard]] bool GetBool(const std::string& name) const;
    void Play(const std::string& state);
    [[nodiscard]] const std::string& CurrentState() const { return m_current; }
    [[nodiscard]] float StateTime() const { return m_time; }

    void OnEnable() override;
    void OnDisable() override;
    /// Advances the clip and checks transitions; the engine calls it each frame.
    void Advance(float dt);

private:
    void Apply();
    std::string m_current;
    float m_time = 0.0f;
    bool m_endReported = false;
    std::map<std::string, bool> m_bools;
    std::vector<std::string> m_triggers;
};

} // namespace bv
