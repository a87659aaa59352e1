#pragma once
// Scene objects: name, tag, layer, active flag, a Transform and components.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Transform.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace bv
{

class Scene;

class GameObject : public std::enable_shared_from_this<GameObject>
{
public:
    /// Creates an object in the active scene (or under `parent`, in the parent's scene).
    static Ref<GameObject> Create(const std::string& name, Transform* parent = nullptr);
    /// Creates a template: an object outside every scene, never updated, copied by
    /// Instantiate. It belongs to the active scene and is released with it.
    static Ref<GameObject> CreateTemplate(const std::string& name);

    static Ref<GameObject> Find(const std::string& name);
    static Ref<GameObject> FindWithTag(const std::string& tag);
    static std::vector<Ref<GameObject>> FindGameObjectsWithTag(const std::string& tag);

    explicit GameObject(std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    [[nodiscard]] const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    [[nodiscard]] const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    [[nodiscard]] bool CompareTag(const std::string& tag) const { return m_tag == tag; }
    /// Physics layer, 0 to 31.
    [[nodiscard]] int Layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }

    [[nodiscard]] Transform& transform() { return m_transform; }
    [[nodiscard]] const Transform& transform() const { return m_transform; }

    [[nodiscard]] bool ActiveSelf() const { return m_activeSelf; }
    [[nodiscard]] bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);

    [[nodiscard]] bool IsDestroyed() const { return m_destroyed; }
    [[nodiscard]] bool IsTemplate() const { return m_isTemplate; }
    [[nodiscard]] Scene* GetScene() const { return m_scene; }
    [[nodiscard]] Ref<GameObject> SelfRef() { return Ref<GameObject>(shared_from_this()); }

    template <class T, class... Args> T& AddComponent(Args&&... args)
    {
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *component;
        AddComponentInstance(std::move(component));
        return ref;
    }
    void AddComponentInstance(std::shared_ptr<Component> component);

    /// The first component of type T, or nullptr. For use now; keep a Ref across frames.
    template <class T> [[nodiscard]] T* GetComponent() const
    {
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed())
                return t;
        return nullptr;
    }
    template <class T> [[nodiscard]] Ref<T> GetComponentRef() const
    {
        for (const auto& c : m_components)
            if (auto t = std::dynamic_pointer_cast<T>(c); t && !c->IsDestroyed())
                return Ref<T>(t);
        return {};
    }
    template <class T> [[nodiscard]] std::vector<T*> GetComponents() const
    {
        std::vector<T*> out;
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed())
                out.push_back(t);
        return out;
    }
    /// Searches this object, then its children depth first.
    template <class T> [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const
    {
        T* found = nullptr;
        VisitHierarchy(includeInactive,
                       [&](const GameObject& go)
                       {
                           found = go.GetComponent<T>();
                           return found == nullptr;
                       });
        return found;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> out;
        VisitHierarchy(includeInactive,
                       [&](const GameObject& go)
                       {
                           for (T* t : go.GetComponents<T>())
                               out.push_back(t);
                           return true;
                       });
        return out;
    }
    template <class T> [[nodiscard]] T* GetComponentInParent() const
    {
        for (const Transform* t = &m_transform; t; t = t->Parent())
            if (T* c = t->gameObject().GetComponent<T>())
                return c;
        return nullptr;
    }
    [[nodiscard]] const std::vector<std::shared_ptr<Component>>& Components() const
    {
        return m_components;
    }

    /// Keeps this (root) object when another scene is loaded.
    void DontDestroyOnLoad();

private:
    friend class World;
    friend class Component;
    friend class Transform;

    /// Visits this object and its descendants in depth-first order until `visit` says false.
    void VisitHierarchy(bool includeInactive,
                        const std::function<bool(const GameObject&)>& visit) const;
    bool VisitHierarchyImpl(bool includeInactive,
                            const std::function<bool(const GameObject&)>& visit) const;
    void RefreshActiveInHierarchy();
    void OnParentChanged();
    void SetSceneRecursive(Scene* scene);

    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_destroyed = false;
    bool m_pendingDestroy = false;
    bool m_destroying = false;
    bool m_isTemplate = false;
    Scene* m_scene = nullptr;
    int m_worldIndex = -1;
    Transform m_transform{*this};
    std::vector<std::shared_ptr<Component>> m_components;
};

/// Destroys the object (with its children) at the end of this frame.
void Destroy(GameObject& object);
void Destroy(const Ref<GameObject>& object);
/// Removes one component at the end of this frame.
void Destroy(Component& component);
/// Destroys now; for unloading and tests.
void DestroyImmediate(GameObject& object);

/// Copies a template or scene object with its children and components. The copy goes
/// under `parent` (or to the scene root) at world `position` when given, else at the
/// template's local placement. Awake/OnEnable of the copy run after the whole copy exists.
Ref<GameObject> Instantiate(const GameObject& original, Transform* parent = nullptr);
Ref<GameObject> Instantiate(const GameObject& original, Vec3 position, Transform* parent = nullptr);

/// Maps the parts of a template to the parts of its copy, for Component::OnCloned.
class CloneMap
{
public:
    void Add(const GameObject* from, GameObject* to) { m_objects[from] = to; }
    [[nodiscard]] GameObject* Map(const GameObject* from) const
    {
        auto it = m_objects.find(from);
        return it == m_objects.end() ? nullptr : it->second;
    }
    /// The copy's counterpart of a reference into the template; other references stay.
    template <class T> [[nodiscard]] Ref<T> Remap(const Ref<T>& ref) const
    {
        T* target = ref.Get();
        if (!target)
            return ref;
        const Component* asComponent = target;
        GameObject* to = Map(&asComponent->gameObject());
        if (!to)
            return ref;
        const auto& fromList = asComponent->gameObject().Components();
        for (size_t i = 0; i < fromList.size() && i < to->Components().size(); ++i)
            if (fromList[i].get() == asComponent)
                return Ref<T>(std::dynamic_pointer_cast<T>(to->Components()[i]));
        return ref;
    }
    [[nodiscard]] Ref<GameObject> Remap(const Ref<GameObject>& ref) const
    {
        GameObject* target = ref.Get();
        GameObject* to = target ? Map(target) : nullptr;
        return to ? to->SelfRef() : ref;
    }

private:
    std::unordered_map<const GameObject*, GameObject*> m_objects;
};

} // namespace bv
