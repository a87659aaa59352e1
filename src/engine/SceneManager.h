#pragma once
// Scenes by name and build index. A scene is made by its builder, a function that creates
// its objects; loading happens at the start of the next frame (asynchronously for the
// caller), unloads every object of the previous scene except those kept with
// DontDestroyOnLoad, and raises SceneLoadedEvent after the new scene's Awake/OnEnable calls.
#include "engine/Event.h"
#include "engine/Ref.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bv
{

class GameObject;

class Scene
{
public:
    Scene(std::string name, int buildIndex) : m_name(std::move(name)), m_buildIndex(buildIndex) {}
    [[nodiscard]] const std::string& Name() const { return m_name; }
    [[nodiscard]] int BuildIndex() const { return m_buildIndex; }
    [[nodiscard]] std::vector<Ref<GameObject>> RootObjects() const;

private:
    std::string m_name;
    int m_buildIndex;
};

/// Progress of a load; done once the scene was built.
struct AsyncOperation
{
    bool isDone = false;
    float progress = 0.0f;
};

class SceneManager
{
public:
    using Builder = std::function<void(Scene&)>;

    static void Register(const std::string& name, int buildIndex, Builder builder);
    [[nodiscard]] static bool IsRegistered(const std::string& name);
    [[nodiscard]] static std::vector<std::string> RegisteredNames();
    /// Loads at the start of the next frame. Unknown names are logged and ignored (the
    /// returned operation then never finishes).
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static void LoadScene(const std::string& name) { LoadSceneAsync(name); }
    static void LoadScene(int buildIndex) { LoadSceneAsync(buildIndex); }
    [[nodiscard]] static Scene& ActiveScene();
    [[nodiscard]] static bool IsLoadPending();

    /// Raised after a scene was built and its objects woke.
    static inline Event<Scene&> SceneLoadedEvent;
    /// Raised during a load once the previous scene's objects are gone and before the new
    /// scene is built: no scene object holds anything then, so run-wide data can be replaced.
    static inline Event<> SceneUnloadedEvent;
};

} // namespace bv
