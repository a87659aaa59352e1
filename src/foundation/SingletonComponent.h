#pragma once
// Two ways a component exists once.
//
// SingletonComponent<T>: a run-wide service made on first use. Instance() creates an object
// "Singleton_" + the type's name (kept across scene loads), adds a T to it and runs the
// virtual InitData once, or again on the next Instance() when an InitData returned before
// calling the base. A destroyed object means a fresh, uninitialised instance next time.
//
// ClaimSceneInstance / ReleaseSceneInstance: the per-scene single instance (GameController,
// Grid, FigureSpawner ...) kept in a static `instance` of the class. The first component to
// claim it keeps it; a later one, while the first is alive, destroys its own object (or only
// itself). These are never made on demand and die with their scene.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace bv
{

namespace detail
{
/// The unqualified name of a type: "User" for bv::User.
inline std::string ShortTypeName(const std::type_info& type)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : type.name();
    std::free(demangled);
    // Keep everything after the last scope operator that is outside template brackets.
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < name.size(); ++i)
    {
        if (name[i] == '<')
            ++depth;
        else if (name[i] == '>')
            --depth;
        else if (depth == 0 && name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':')
            start = i + 2;
    }
    return name.substr(start);
}
} // namespace detail

template <class T> class SingletonComponent : public Component
{
public:
    /// The instance, made and initialised when needed. Valid until its object is destroyed.
    static T& Instance()
    {
        CreateSingletonIfIsHeNull();
        T& instance = *s_instance.Get();
        if (!instance.m_isDataInited)
            instance.InitData();
        return *s_instance.Get();
    }
    /// Makes the instance when needed and runs InitData even if it ran before.
    static void ForcedInit()
    {
        CreateSingletonIfIsHeNull();
        s_instance.Get()->InitData();
    }
    /// Whether a live instance exists (without making one).
    [[nodiscard]] static bool HasInstance() { return s_instance.IsValid(); }
    /// The name of the object that carries the instance.
    [[nodiscard]] static std::string ObjectName()
    {
        return "Singleton_" + detail::ShortTypeName(typeid(T));
    }

    [[nodiscard]] bool IsDataInited() const { return m_isDataInited; }

    /// Loads the service's data. Overrides call the base, which marks the data loaded.
    virtual void InitData() { m_isDataInited = true; }

    /// Services are never copied from templates.
    [[nodiscard]] std::shared_ptr<Component> CloneComponent() const override { return nullptr; }

protected:
    static void CreateSingletonIfIsHeNull()
    {
        if (s_instance.IsValid())
            return;
        Ref<GameObject> object = GameObject::Create(ObjectName());
        object->DontDestroyOnLoad();
        T& component = object->template AddComponent<T>();
        s_instance = component.template RefAs<T>();
    }

    static inline Ref<T> s_instance;
    bool m_isDataInited = false;
};

/// Stores `self` as the scene's instance unless another live one holds it; in that case the
/// newcomer's object is destroyed (or only the component, with destroyObjectOnConflict
/// false) and false is returned. Call it from Awake.
template <class T>
bool ClaimSceneInstance(Ref<T>& instance, T& self, bool destroyObjectOnConflict = true)
{
    if (instance.IsValid() && instance.Get() != &self)
    {
        if (destroyObjectOnConflict)
            Destroy(self.gameObject());
        else
            Destroy(static_cast<Component&>(self));
        return false;
    }
    instance = self.template RefAs<T>();
    return true;
}

/// Empties the scene's instance when it is `self`. Call it from OnDestroy.
template <class T> void ReleaseSceneInstance(Ref<T>& instance, const T& self)
{
    if (!instance.IsValid() || instance.Get() == &self)
        instance.Reset();
}

} // namespace bv
