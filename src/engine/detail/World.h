#pragma once
// The engine's state: every object, the update list, the routines, the scenes.
// Internal to the engine.
#include "engine/GameObject.h"
#include "engine/SceneManager.h"

#include <map>
#include <memory>
#include <vector>

namespace bv
{

class World
{
public:
    static World& Get();
    static void Create();
    static void DestroyWorld();

    // Objects.
    void AddObject(const std::shared_ptr<GameObject>& object, Scene* scene);
    void RemoveObject(GameObject& object);
    [[nodiscard]] const std::vector<std::shared_ptr<GameObject>>& Objects() const
    {
        return m_objects;
    }

    // Components that receive Start/Update/LateUpdate.
    void RegisterComponent(Component& component);
    void UnregisterComponent(Component& component);

    // A batch delays Awake/OnEnable of new components until it ends (scene builders and
    // Instantiate), so that a whole hierarchy is wired before it wakes.
    void BeginBatch() { ++m_batchDepth; }
    void EndBatch();
    [[nodiscard]] bool InBatch() const { return m_batchDepth > 0; }
    void QueueAwake(Component& component);

    void AddRoutine(std::shared_ptr<RoutineState> state) { m_routines.push_back(std::move(state)); }

    void RequestDestroy(GameObject& object);
    void RequestDestroy(Component& component);
    /// Runs OnDisable/OnDestroy and removes the object and its children now.
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);

    // Frame phases.
    void StartPending();
    void UpdateAll();
    void RunRoutines();
    void LateUpdateAll();
    void FlushDestroyed();
    void SendPause(bool paused);
    void SendFocus(bool focused);

    // Scenes.
    struct SceneEntry
    {
        std::string name;
        int buildIndex;
        SceneManager::Builder builder;
    };
    std::vector<SceneEntry> registeredScenes;
    std::unique_ptr<Scene> activeScene;
    std::unique_ptr<Scene> keptScene; // DontDestroyOnLoad
    const SceneEntry* pendingLoad = nullptr;
    std::shared_ptr<AsyncOperation> pendingOperation;
    void ProcessPendingLoad();

private:
    void ForEachComponentSnapshot(const std::function<void(Component&)>& f);
    void CompactUpdateList();

    std::vector<std::shared_ptr<GameObject>> m_objects;
    std::vector<Component*> m_updateList;
    // The same components in the same order, each list only those that need its call: the
    // frame's loops walk these instead of every component.
    std::vector<Component*> m_updaters;
    std::vector<Component*> m_lateUpdaters;
    std::vector<Component*> m_notStarted;
    bool m_updateListDirty = false;
    std::vector<std::weak_ptr<Component>> m_awakeQueue;
    int m_batchDepth = 0;
    std::vector<std::shared_ptr<RoutineState>> m_routines;
    std::vector<std::weak_ptr<GameObject>> m_destroyQueue;
    std::vector<std::weak_ptr<Component>> m_componentDestroyQueue;
};

} // namespace bv
