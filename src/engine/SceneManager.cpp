/*
 * Keeps the list of scene builders and records which scene to load next. Nothing is built here: a
 * load request only leaves its entry and an AsyncOperation in World, where IsLoadPending sees it.
 * All state lives in World, so these functions hold none of their own.
 */
#include "engine/SceneManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/detail/World.h"

namespace bv
{

std::vector<Ref<GameObject>> Scene::RootObjects() const
{
    std::vector<Ref<GameObject>> out;
    // Skips empty slots, objects of other scenes, children, templates and objects already
    // destroyed.
    for (const auto& go : World::Get().Objects())
        if (go && go->GetScene() == this && !go->transform().Parent() && !go->IsTemplate() &&
            !go->IsDestroyed())
            out.push_back(go->SelfRef());
    return out;
}

void SceneManager::Register(const std::string& name, int buildIndex, Builder builder)
{
    auto& scenes = World::Get().registeredScenes;
    // Registering a known name again replaces its index and builder in place, so names stay unique
    // and keep their position.
    for (auto& entry : scenes)
        if (entry.name == name)
        {
            entry.buildIndex = buildIndex;
            entry.builder = std::move(builder);
            return;
        }
    scenes.push_back({name, buildIndex, std::move(builder)});
}

bool SceneManager::IsRegistered(const std::string& name)
{
    for (const auto& entry : World::Get().registeredScenes)
        if (entry.name == name)
            return true;
    return false;
}

std::vector<std::string> SceneManager::RegisteredNames()
{
    std::vector<std::string> out;
    for (const auto& entry : World::Get().registeredScenes)
        out.push_back(entry.name);
    return out;
}

namespace
{
std::shared_ptr<AsyncOperation> Queue(const World::SceneEntry* entry)
{
    World& world = World::Get();
    auto operation = std::make_shared<AsyncOperation>();
    // An unknown scene leaves any earlier request pending. The caller still gets an operation,
    // never null, whose isDone stays false.
    if (!entry)
        return operation;
    // A later request in the same frame wins, as the last word of the caller.
    world.pendingLoad = entry;
    world.pendingOperation = operation;
    return operation;
}
} // namespace

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name)
{
    for (const auto& entry : World::Get().registeredScenes)
        if (entry.name == name)
            return Queue(&entry);
    Log::Warning("Scene '{}' is not registered", name);
    return Queue(nullptr);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex)
{
    // Build indices are not checked for duplicates; the first one registered wins.
    for (const auto& entry : World::Get().registeredScenes)
        if (entry.buildIndex == buildIndex)
            return Queue(&entry);
    Log::Warning("No scene has build index {}", buildIndex);
    return Queue(nullptr);
}

Scene& SceneManager::ActiveScene()
{
    // Needs an active scene to be set, since the pointer is dereferenced unchecked.
    return *World::Get().activeScene;
}

bool SceneManager::IsLoadPending()
{
    return World::Get().pendingLoad != nullptr;
}

} // namespace bv
