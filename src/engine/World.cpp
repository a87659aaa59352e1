/*
 * Holds the scene objects and drives their components through awake, start, update, late update,
 * routines and destruction. Objects and components remember their slot in the lists kept here, so
 * removal only nulls that slot and sets m_updateListDirty; CompactUpdateList later closes the gaps
 * and rewrites the indexes. Loops can thus go on while handlers remove things, as long as they
 * test for null. RequestDestroy puts weak pointers in queues that FlushDestroyed works off before
 * compacting, and ProcessPendingLoad replaces the active scene through the same DestroyNow.
 */
#include "engine/detail/World.h"

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Time.h"

#include <algorithm>

namespace bv
{

namespace
{
std::unique_ptr<World> s_world;
} // namespace

// Makes a world when there is none, so a call after DestroyWorld starts a fresh, empty one.
World& World::Get()
{
    if (!s_world)
        Create();
    return *s_world;
}

void World::Create()
{
    s_world = std::make_unique<World>();
    s_world->activeScene = std::make_unique<Scene>("", -1);
    // Objects in this scene outlast a load, because ProcessPendingLoad takes down only those whose
    // scene is the old active one.
    s_world->keptScene = std::make_unique<Scene>("DontDestroyOnLoad", -1);
}

void World::DestroyWorld()
{
    if (!s_world)
        return;
    World& w = *s_world;
    // Everything goes, roots first so that children are handled with their parents.
    std::vector<std::shared_ptr<GameObject>> roots;
    // Gathered into a list of their own, since DestroyNow nulls slots of m_objects and an
    // OnDestroy handler may add objects to it.
    for (const auto& go : w.m_objects)
        if (go && !go->m_transform.Parent())
            roots.push_back(go);
    for (auto& root : roots)
        w.DestroyNow(*root);
    w.m_routines.clear();
    s_world.reset();
}

void World::AddObject(const std::shared_ptr<GameObject>& object, Scene* scene)
{
    object->m_scene = scene;
    object->m_worldIndex = static_cast<int>(m_objects.size());
    m_objects.push_back(object);
}

void World::RemoveObject(GameObject& object)
{
    // The slot is cleared only if it still holds this very object, so an outdated index cannot
    // remove another one.
    if (object.m_worldIndex >= 0 && object.m_worldIndex < static_cast<int>(m_objects.size()) &&
        m_objects[object.m_worldIndex].get() == &object)
        m_objects[object.m_worldIndex].reset();
    object.m_worldIndex = -1;
    m_updateListDirty = true;
}

namespace
{
void Append(std::vector<Component*>& list, Component& component, int& index)
{
    index = static_cast<int>(list.size());
    list.push_back(&component);
}

// Nulls the slot instead of erasing it, so the indexes of later entries, and any loop now walking
// the list, stay valid until Compact.
void Remove(std::vector<Component*>& list, Component& component, int& index)
{
    if (index >= 0 && index < static_cast<int>(list.size()) && list[index] == &component)
        list[index] = nullptr;
    index = -1;
}

// Closes the gaps and renumbers: [A, null, C] becomes [A, C], and C's index goes from 2 to 1. The
// member pointer says which of a component's indexes belongs to this list.
void Compact(std::vector<Component*>& list, int Component::*index)
{
    std::erase(list, nullptr);
    for (size_t i = 0; i < list.size(); ++i)
        list[i]->*index = static_cast<int>(i);
}
} // namespace

// m_updateList takes every registered component. The other lists take only those with an Update, a
// LateUpdate or a Start still to come, which keeps the frame loops short.
void World::RegisterComponent(Component& component)
{
    Append(m_updateList, component, component.m_updateIndex);
    if (component.HasUpdate())
        Append(m_updaters, component, component.m_updaterIndex);
    if (component.HasLateUpdate())
        Append(m_lateUpdaters, component, component.m_lateIndex);
    if (!component.m_started)
        Append(m_notStarted, component, component.m_startIndex);
}

void World::UnregisterComponent(Component& component)
{
    Remove(m_updateList, component, component.m_updateIndex);
    Remove(m_updaters, component, component.m_updaterIndex);
    Remove(m_lateUpdaters, component, component.m_lateIndex);
    Remove(m_notStarted, component, component.m_startIndex);
    m_updateListDirty = true;
}

void World::QueueAwake(Component& component)
{
    component.m_pendingAwake = true;
    m_awakeQueue.push_back(component.weak_from_this());
}

void World::EndBatch()
{
    // Only the outermost batch drains the queue: at depth 2 the first call returns and the second
    // goes on.
    if (--m_batchDepth > 0)
        return;
    m_batchDepth = 0;
    // Calls made here may queue more (a builder's Awake that instantiates): drain in order.
    for (size_t i = 0; i < m_awakeQueue.size(); ++i)
    {
        // The queue holds weak pointers, so a component that died before the batch ended is
        // skipped. The locked copy also stays valid if Awake queues more and the vector
        // reallocates.
        auto c = m_awakeQueue[i].lock();
        if (!c)
            continue;
        c->m_pendingAwake = false;
        // A component whose object is inactive leaves the queue here without its Awake being
        // called.
        if (c->m_destroyed || !c->m_gameObject || !c->m_gameObject->ActiveInHierarchy())
            continue;
        c->CallAwake();
        c->CallEnable();
    }
    m_awakeQueue.clear();
}

void World::RequestDestroy(GameObject& object)
{
    if (object.m_destroyed || object.m_pendingDestroy)
        return;
    object.m_pendingDestroy = true;
    m_destroyQueue.push_back(object.weak_from_this());
}

// Components have no pending flag, so one may be queued twice; the m_destroyed test in
// DestroyComponentNow turns the second entry into a no-op.
void World::RequestDestroy(Component& component)
{
    if (component.m_destroyed)
        return;
    m_componentDestroyQueue.push_back(component.weak_from_this());
}

void World::DestroyNow(GameObject& object)
{
    if (object.m_destroyed || object.m_destroying)
        return;
    auto keepAlive = object.shared_from_this();
    // Disable first (routines stop), then OnDestroy, children with their parent. The
    // objects stay valid for the handlers and read as destroyed afterwards.
    std::vector<std::shared_ptr<GameObject>> subtree;
    std::function<void(GameObject&)> collect = [&](GameObject& go)
    {
        // Set on the whole subtree before any handler runs, so a handler that calls DestroyNow on
        // one of these objects returns at once.
        go.m_destroying = true;
        subtree.push_back(go.shared_from_this());
        for (Transform* child : go.m_transform.Children())
            collect(child->gameObject());
    };
    collect(object);
    // All components of the subtree are disabled before the first OnDestroy. The loops go by index
    // and read the size anew, since a handler may add components.
    for (auto& go : subtree)
        for (size_t i = 0; i < go->m_components.size(); ++i)
            go->m_components[i]->CallDisable();
    for (auto& go : subtree)
        for (size_t i = 0; i < go->m_components.size(); ++i)
        {
            auto c = go->m_components[i];
            c->StopAllRoutines();
            UnregisterComponent(*c);
            // OnDestroy is the counterpart of Awake, so a component that never awoke does not get
            // it.
            if (c->m_awoken)
                c->OnDestroy();
            c->m_destroyed = true;
        }
    // Only the top object can have a parent that survives, so this is the one link to cut from
    // outside; links within the subtree are cleared below.
    if (Transform* parent = object.m_transform.m_parent)
    {
        auto& siblings = parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &object.m_transform),
                       siblings.end());
    }
    for (auto& go : subtree)
    {
        go->m_destroyed = true;
        go->m_transform.m_children.clear();
        go->m_transform.m_parent = nullptr;
        RemoveObject(*go);
    }
}

void World::DestroyComponentNow(Component& component)
{
    if (component.m_destroyed || !component.m_gameObject)
        return;
    // The erase at the end may drop the last other reference while the component is still in use
    // here.
    auto keepAlive = component.shared_from_this();
    component.CallDisable();
    component.StopAllRoutines();
    UnregisterComponent(component);
    if (component.m_awoken)
        component.OnDestroy();
    component.m_destroyed = true;
    auto& list = component.m_gameObject->m_components;
    std::erase_if(list, [&](const auto& c) { return c.get() == &component; });
}

void World::StartPending()
{
    // Only components that have not started; components made by a Start wait for the next
    // frame, as they always did.
    const size_t n = m_notStarted.size();
    bool started = false;
    for (size_t i = 0; i < n; ++i)
    {
        Component* c = m_notStarted[i];
        // OnEnable ran and OnDisable has not: the same as IsActiveAndEnabled here, read as one
        // flag of the component instead of walking to its object every frame.
        if (c && !c->m_started && c->m_enableCalled)
        {
            // The flag is set and the slot cleared before Start runs, so the component is already
            // off the list if Start destroys it or throws the list into motion.
            c->m_started = true;
            if (m_notStarted[i] == c)
                m_notStarted[i] = nullptr;
            c->m_startIndex = -1;
            started = true;
            c->Start();
        }
    }
    if (started)
        m_updateListDirty = true;
}

void World::UpdateAll()
{
    // The count is fixed up front, so a component registered during an Update is not visited until
    // the next pass. Slots nulled meanwhile are skipped by the test below.
    const size_t n = m_updaters.size();
    for (size_t i = 0; i < n; ++i)
    {
        Component* c = m_updaters[i];
        if (c && c->m_started && c->m_enableCalled)
            c->Update();
    }
}

void World::LateUpdateAll()
{
    const size_t n = m_lateUpdaters.size();
    for (size_t i = 0; i < n; ++i)
    {
        Component* c = m_lateUpdaters[i];
        if (c && c->m_started && c->m_enableCalled)
            c->LateUpdate();
    }
}

void World::RunRoutines()
{
    const int64_t frame = Time::FrameCount();
    const size_t n = m_routines.size();
    for (size_t i = 0; i < n; ++i)
    {
        RoutineState* s = m_routines[i].get();
        // With waitFrame 10 a routine is first looked at in frame 11, whatever it waits for, even
        // when its condition already holds.
        if (s->done || s->waitFrame >= frame)
            continue;
        bool ready = false;
        switch (s->wait)
        {
        case WaitKind::None:
            ready = true;
            break;
        case WaitKind::Frames:
            ready = frame >= s->targetFrame;
            break;
        case WaitKind::GameTime:
            ready = Time::GameTime() >= s->targetTime;
            break;
        case WaitKind::RealTime:
            ready = Time::RealTime() >= s->targetTime;
            break;
        case WaitKind::Until:
            // A missing predicate counts as fulfilled, as does a missing child below, so such a
            // routine goes on instead of waiting for ever.
            ready = !s->predicate || s->predicate();
            break;
        case WaitKind::While:
            ready = !s->predicate || !s->predicate();
            break;
        case WaitKind::Child:
            ready = !s->child || s->child->done;
            break;
        }
        if (ready)
        {
            // Resume may start further routines, and a growing m_routines moves its elements; this
            // copy keeps the running one alive.
            auto keepAlive = m_routines[i];
            keepAlive->Resume();
        }
    }
    // Finished routines go only after the loop, so the indexes hold while it runs.
    std::erase_if(m_routines, [](const auto& s) { return s->done; });
}

void World::CompactUpdateList()
{
    if (!m_updateListDirty)
        return;
    m_updateListDirty = false;
    Compact(m_updateList, &Component::m_updateIndex);
    Compact(m_updaters, &Component::m_updaterIndex);
    Compact(m_lateUpdaters, &Component::m_lateIndex);
    Compact(m_notStarted, &Component::m_startIndex);
    std::erase_if(m_objects, [](const auto& go) { return !go; });
    for (size_t i = 0; i < m_objects.size(); ++i)
        m_objects[i]->m_worldIndex = static_cast<int>(i);
}

void World::FlushDestroyed()
{
    // Destroying may queue more destruction (OnDestroy handlers): drain until empty.
    while (!m_destroyQueue.empty() || !m_componentDestroyQueue.empty())
    {
        // Each queue is moved to a local before it is walked, because handlers may append to the
        // member meanwhile. Those additions are picked up by the next round.
        auto components = std::move(m_componentDestroyQueue);
        m_componentDestroyQueue.clear();
        for (auto& weak : components)
            if (auto c = weak.lock())
                DestroyComponentNow(*c);
        auto objects = std::move(m_destroyQueue);
        m_destroyQueue.clear();
        for (auto& weak : objects)
            if (auto go = weak.lock())
                DestroyNow(*go);
    }
    CompactUpdateList();
}

// Works from weak pointers taken beforehand, so a callback may add or destroy components freely.
// Whether one is still alive and enabled is checked just before its own call.
void World::ForEachComponentSnapshot(const std::function<void(Component&)>& f)
{
    std::vector<std::weak_ptr<Component>> snapshot;
    snapshot.reserve(m_updateList.size());
    for (Component* c : m_updateList)
        if (c)
            snapshot.push_back(c->weak_from_this());
    for (auto& weak : snapshot)
        if (auto c = weak.lock(); c && c->IsActiveAndEnabled())
            f(*c);
}

void World::SendPause(bool paused)
{
    ForEachComponentSnapshot([paused](Component& c) { c.OnApplicationPause(paused); });
}

void World::SendFocus(bool focused)
{
    ForEachComponentSnapshot([focused](Component& c) { c.OnApplicationFocus(focused); });
}

void World::ProcessPendingLoad()
{
    if (!pendingLoad)
        return;
    // The entry is copied and the request cleared before any handler runs, so a load asked for
    // during this one remains pending.
    const SceneEntry entry = *pendingLoad;
    pendingLoad = nullptr;
    auto operation = std::move(pendingOperation);

    // The new scene becomes active first, so that objects made while the old one unloads
    // (by OnDestroy handlers) land in the new scene instead of a dead one.
    std::unique_ptr<Scene> old = std::move(activeScene);
    activeScene = std::make_unique<Scene>(entry.name, entry.buildIndex);
    std::vector<std::shared_ptr<GameObject>> doomed;
    // Only roots are collected, since DestroyNow takes the children along.
    for (const auto& go : m_objects)
        if (go && go->m_scene == old.get() && !go->m_transform.Parent())
            doomed.push_back(go);
    for (auto& go : doomed)
        DestroyNow(*go);
    for (const auto& go : m_objects)
        if (go && go->m_scene == old.get())
            go->m_scene = activeScene.get(); // made during unload
    CompactUpdateList();
    // Has to follow the loop above: objects still pointing at the old scene would otherwise be
    // left with a dangling pointer.
    old.reset();
    SceneManager::SceneUnloadedEvent.SafeInvoke();

    // What the old scene counted is made durable before the new one is built.
    KeyValueStore::Current().Commit();
    // Awake calls queued while the builder runs are held until EndBatch, when the scene is
    // complete.
    BeginBatch();
    entry.builder(*activeScene);
    EndBatch();
    if (operation)
    {
        // Marked as finished before the event, so its handlers already see the operation as done.
        operation->progress = 1.0f;
        operation->isDone = true;
    }
    SceneManager::SceneLoadedEvent.SafeInvoke(*activeScene);
}

} // namespace bv
