/*
 * Builds, finds, activates, copies and destroys scene objects, with the World holding the list
 * they are registered in. Each object caches whether it is active in its hierarchy; a change of
 * its own flag or of its parent recomputes that value and passes it down the tree, and the
 * component calls follow from the change. Instantiate combines these parts: inside a World batch
 * it clones the tree, lets the copied components remap their references, then closes the batch.
 */
#include "engine/GameObject.h"

#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/detail/World.h"

namespace bv
{

GameObject::GameObject(std::string name) : m_name(std::move(name)) {}

GameObject::~GameObject()
{
    // Components die with their object; their routines were stopped at destruction.
    for (auto& c : m_components)
        c->m_gameObject = nullptr;
}

Ref<GameObject> GameObject::Create(const std::string& name, Transform* parent)
{
    World& world = World::Get();
    auto go = std::make_shared<GameObject>(name);
    // The parent decides the scene even when another one is active, so a child of a kept object
    // starts in the kept scene. A child of a template becomes a template too, which hides it from
    // the searches and keeps its components from waking.
    Scene* scene = parent ? parent->gameObject().m_scene : world.activeScene.get();
    if (parent)
        go->m_isTemplate = parent->gameObject().m_isTemplate;
    world.AddObject(go, scene);
    if (parent)
        go->m_transform.SetParent(parent, false);
    return go->SelfRef();
}

Ref<GameObject> GameObject::CreateTemplate(const std::string& name)
{
    World& world = World::Get();
    auto go = std::make_shared<GameObject>(name);
    // Set before the object is added, so the World never receives it as a live object.
    go->m_isTemplate = true;
    world.AddObject(go, world.activeScene.get());
    return go->SelfRef();
}

namespace
{
// The filter shared by the three searches: an object under an inactive parent is not found even if
// its own flag is on.
bool IsFindable(const GameObject& go)
{
    return !go.IsDestroyed() && !go.IsTemplate() && go.ActiveInHierarchy();
}
} // namespace

Ref<GameObject> GameObject::Find(const std::string& name)
{
    for (const auto& go : World::Get().Objects())
        if (go && IsFindable(*go) && go->m_name == name)
            return go->SelfRef();
    return {};
}

Ref<GameObject> GameObject::FindWithTag(const std::string& tag)
{
    for (const auto& go : World::Get().Objects())
        if (go && IsFindable(*go) && go->m_tag == tag)
            return go->SelfRef();
    return {};
}

std::vector<Ref<GameObject>> GameObject::FindGameObjectsWithTag(const std::string& tag)
{
    std::vector<Ref<GameObject>> out;
    for (const auto& go : World::Get().Objects())
        if (go && IsFindable(*go) && go->m_tag == tag)
            out.push_back(go->SelfRef());
    return out;
}

void GameObject::AddComponentInstance(std::shared_ptr<Component> component)
{
    // The reference stays valid after the move below, because the list then owns the component.
    Component& c = *component;
    c.AttachTo(*this);
    m_components.push_back(std::move(component));
    // A template's components are only stored: they are not registered and get no Awake.
    if (m_isTemplate || m_destroyed)
        return;
    World& world = World::Get();
    world.RegisterComponent(c);
    if (world.InBatch())
    {
        world.QueueAwake(c);
        return;
    }
    // On an inactive object nothing is called now; RefreshActiveInHierarchy makes both calls when
    // the object becomes active.
    if (m_activeInHierarchy)
    {
        c.CallAwake();
        c.CallEnable();
    }
}

void GameObject::SetActive(bool active)
{
    if (m_activeSelf == active)
        return;
    m_activeSelf = active;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy()
{
    const Transform* parent = m_transform.Parent();
    // An object with its own flag on under an inactive parent gives true && false, so it is
    // inactive. If the result is unchanged, the subtree is unaffected and the walk ends here.
    const bool now = m_activeSelf && (!parent || parent->gameObject().m_activeInHierarchy);
    if (now == m_activeInHierarchy)
        return;
    m_activeInHierarchy = now;
    if (!m_isTemplate && !m_destroyed)
    {
        // Index loop: a call may add components to this object.
        for (size_t i = 0; i < m_components.size(); ++i)
        {
            // The copied pointer keeps the component alive and reachable if a call makes the list
            // reallocate.
            auto c = m_components[i];
            // Components still queued by a batch are left to it, so they are not woken early.
            if (c->m_pendingAwake || c->m_destroyed)
                continue;
            if (now)
            {
                c->CallAwake();
                c->CallEnable();
            }
            else
            {
                c->CallDisable();
            }
        }
    }
    // Children read this object's cached flag, so they are refreshed only after it is stored.
    const auto children = m_transform.Children();
    for (Transform* child : children)
        child->gameObject().RefreshActiveInHierarchy();
}

void GameObject::OnParentChanged()
{
    // An object detached to the root keeps the scene it had.
    if (const Transform* parent = m_transform.Parent())
        SetSceneRecursive(parent->gameObject().m_scene);
    RefreshActiveInHierarchy();
}

void GameObject::SetSceneRecursive(Scene* scene)
{
    m_scene = scene;
    for (Transform* child : m_transform.Children())
        child->gameObject().SetSceneRecursive(scene);
}

void GameObject::DontDestroyOnLoad()
{
    // The whole tree moves from its root, even when called on a child.
    GameObject& root = m_transform.Root()->gameObject();
    root.SetSceneRecursive(World::Get().keptScene.get());
}

void GameObject::VisitHierarchy(bool includeInactive,
                                const std::function<bool(const GameObject&)>& visit) const
{
    VisitHierarchyImpl(includeInactive, visit);
}

bool GameObject::VisitHierarchyImpl(bool includeInactive,
                                    const std::function<bool(const GameObject&)>& visit) const
{
    // Returning true skips this inactive subtree but lets the siblings be visited; false ends the
    // entire walk. Templates are searched whatever their flag.
    if (!includeInactive && !m_activeInHierarchy && !m_isTemplate)
        return true;
    if (!visit(*this))
        return false;
    for (const Transform* child : m_transform.Children())
        if (!child->gameObject().VisitHierarchyImpl(includeInactive, visit))
            return false;
    return true;
}

void Destroy(GameObject& object)
{
    World::Get().RequestDestroy(object);
}

void Destroy(const Ref<GameObject>& object)
{
    // An empty reference is ignored.
    if (GameObject* go = object.Get())
        Destroy(*go);
}

void Destroy(Component& component)
{
    World::Get().RequestDestroy(component);
}

void DestroyImmediate(GameObject& object)
{
    World::Get().DestroyNow(object);
}

namespace
{
std::shared_ptr<GameObject>
CloneHierarchy(const GameObject& from, Transform* parent, CloneMap& map,
               std::vector<std::pair<const Component*, Component*>>& comps)
{
    // Without a parent the copy of a template is an ordinary live object, since the template flag
    // is not copied.
    Ref<GameObject> created = GameObject::Create(from.Name(), parent);
    GameObject& to = *created;
    to.SetTag(from.Tag());
    to.SetLayer(from.Layer());
    to.transform().SetLocalPosition(from.transform().LocalPosition());
    to.transform().SetLocalScale(from.transform().LocalScale());
    to.transform().SetLocalRotation(from.transform().LocalRotation());
    // Only the object's own flag is copied; inactivity inherited from the original's parents is
    // not.
    if (!from.ActiveSelf())
        to.SetActive(false);
    map.Add(&from, &to);
    for (const auto& c : from.Components())
    {
        if (c->IsDestroyed())
            continue;
        auto copy = c->CloneComponent();
        if (!copy)
            continue;
        Component* raw = copy.get();
        to.AddComponentInstance(std::move(copy));
        comps.emplace_back(c.get(), raw);
    }
    for (const Transform* child : from.transform().Children())
        if (!child->gameObject().IsDestroyed())
            CloneHierarchy(child->gameObject(), &to.transform(), map, comps);
    return to.shared_from_this();
}
} // namespace

namespace
{
Ref<GameObject> InstantiateAt(const GameObject& original, const Vec3* position, Transform* parent)
{
    World& world = World::Get();
    // The batch holds back Awake until the position is set and references are remapped. OnCloned
    // waits for the full map because a component may refer to an object cloned after it.
    world.BeginBatch();
    CloneMap map;
    std::vector<std::pair<const Component*, Component*>> comps;
    auto root = CloneHierarchy(original, parent, map, comps);
    if (position)
        root->transform().SetPosition(*position);
    for (auto& [from, to] : comps)
        to->OnCloned(map);
    world.EndBatch();
    return root->SelfRef();
}
} // namespace

Ref<GameObject> Instantiate(const GameObject& original, Transform* parent)
{
    return InstantiateAt(original, nullptr, parent);
}

Ref<GameObject> Instantiate(const GameObject& original, Vec3 position, Transform* parent)
{
    return InstantiateAt(original, &position, parent);
}

} // namespace bv
