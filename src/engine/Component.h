#pragma once
// Components: the behaviour attached to scene objects, with the engine's life-cycle calls.
//
// Order of calls, for a component on an object that is active in the hierarchy:
//   Awake        once, when the component first becomes part of an active object (also when
//                the component itself is disabled); objects made by a scene builder or by
//                Instantiate get their Awake calls after the whole batch was built
//   OnEnable     right after Awake, and whenever it becomes enabled and active again
//   Start        once, at the beginning of the first frame in which it is enabled, before
//                any Update of that frame
//   Update       every frame while enabled and active
//   LateUpdate   every frame after all Updates, routines and animators
//   OnDisable    when disabled, deactivated or destroyed (its routines stop first)
//   OnDestroy    once, when the object or the component is destroyed
//   OnApplicationPause(bool), OnApplicationFocus(bool)  when the window is minimised or
//                restored, loses or regains focus (and the automation says so)
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace bv
{

class GameObject;
class CloneMap;

class Component : public std::enable_shared_from_this<Component>
{
public:
    Component() = default;
    virtual ~Component();
    // A copy is a fresh, unattached component with the same settings (used by Instantiate).
    Component(const Component& other)
        : std::enable_shared_from_this<Component>(), m_enabled(other.m_enabled),
          m_uiRoles(other.m_uiRoles), m_hasUpdate(other.m_hasUpdate),
          m_hasLateUpdate(other.m_hasLateUpdate)
    {
    }
    Component& operator=(const Component&) = delete;

    [[nodiscard]] GameObject& gameObject() const { return *m_gameObject; }
    [[nodiscard]] Transform& transform() const;

    [[nodiscard]] bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    [[nodiscard]] bool IsActiveAndEnabled() const;
    [[nodiscard]] bool IsDestroyed() const { return m_destroyed; }

    /// What the UI walk looks for on every object of every frame, as bits, so that it finds
    /// them in one pass over the components without a dynamic_cast each (engine/ui sets them).
    enum UiRole : uint8_t
    {
        kUiCanvas = 1,
        kUiRect = 2,
        kUiRectMask = 4,
        kUiGraphic = 8,
        kUiButton = 16,
    };
    [[nodiscard]] uint8_t UiRoles() const { return m_uiRoles; }

    /// Starts a routine on this component (see Routine.h for when it runs and stops).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    /// A weak handle to this component as its concrete type.
    template <class T> [[nodiscard]] Ref<T> RefAs()
    {
        return Ref<T>(std::dynamic_pointer_cast<T>(shared_from_this()));
    }

    // Life-cycle calls (see above).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    /// Physics trigger contacts (Physics2D); `other` is valid during the call only.
    virtual void OnTriggerEnter2D(class Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(class Collider2D& /*other*/) {}
    /// Two solid colliders began to touch (Physics2D); `other` is valid during the call only.
    virtual void OnCollisionEnter2D(class Collider2D& /*other*/) {}

    /// A fresh copy for Instantiate. Derive from Behaviour<T> to get it.
    [[nodiscard]] virtual std::shared_ptr<Component> CloneComponent() const = 0;
    /// After Instantiate copied a whole hierarchy: point references into the template at
    /// the matching parts of the copy.
    virtual void OnCloned(const CloneMap& /*map*/) {}

protected:
    void AddUiRole(UiRole role) { m_uiRoles = static_cast<uint8_t>(m_uiRoles | role); }
    /// Notes whether a class on the way to the concrete one overrides Update or LateUpdate.
    void NoteFrameCalls(bool update, bool lateUpdate)
    {
        m_hasUpdate = static_cast<int8_t>(m_hasUpdate == 1 || update);
        m_hasLateUpdate = static_cast<int8_t>(m_hasLateUpdate == 1 || lateUpdate);
    }

public:
    [[nodiscard]] bool HasUpdate() const { return m_hasUpdate != 0; }
    [[nodiscard]] bool HasLateUpdate() const { return m_hasLateUpdate != 0; }

private:
    friend class GameObject;
    friend class World;
    friend struct RoutineState;

    void AttachTo(GameObject& owner) { m_gameObject = &owner; }
    void CallAwake();
    void CallEnable();
    void CallDisable();
    void ForgetRoutine(RoutineState* state);

    GameObject* m_gameObject = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enableCalled = false; // OnEnable ran and OnDisable has not
    bool m_destroyed = false;
    bool m_pendingAwake = false; // created inside a build batch
    uint8_t m_uiRoles = 0;
    // Which per-frame calls the concrete class has (Behaviour fills them in): the frame loops
    // go only through the components that have one. Unknown counts as having both.
    int8_t m_hasUpdate = -1;
    int8_t m_hasLateUpdate = -1;
    int m_updaterIndex = -1; // slot in the world's list of components with an Update
    int m_lateIndex = -1;    // slot in the world's list of components with a LateUpdate
    int m_startIndex = -1;   // slot in the world's list of components not started yet
    int m_updateIndex = -1;  // slot in the world's update list
    std::vector<std::shared_ptr<RoutineState>> m_routines;
};

/// Base for concrete components: supplies the copy used by Instantiate.
/// `class Grid : public Behaviour<Grid>`; a subclass of a component:
/// `class GridKorvid : public Behaviour<GridKorvid, Grid>`.
template <class Derived, class Base = Component> class Behaviour : public Base
{
public:
    using Base::Base;
    Behaviour()
    {
        // A class that does not override a call names the one of Component here.
        using Call = void (Component::*)();
        this->NoteFrameCalls(!std::is_same_v<decltype(&Derived::Update), Call>,
                             !std::is_same_v<decltype(&Derived::LateUpdate), Call>);
    }
    Behaviour(const Behaviour&) = default;
    [[nodiscard]] std::shared_ptr<Component> CloneComponent() const override
    {
        if constexpr (std::is_abstract_v<Derived>)
            return nullptr; // only concrete subclasses are ever copied
        else
            return std::make_shared<Derived>(static_cast<const Derived&>(*this));
    }
};

} // namespace bv
