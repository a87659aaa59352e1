#pragma once
// Scene changes with the loading overlay: the current scene's LoadingScreen is shown, then
// the scene loads at the start of the next frame.
#include <string>

namespace bv
{

class Scene;

class SceneLoader
{
public:
    SceneLoader() = delete;

    static void LoadScene(int buildIndex);
    static void LoadScene(const std::string& name);
    /// Loads "MainMenu", which then opens on `tabIndex` (0 shop, 1 games, 2 tasks, 3 profile).
    static void LoadMainMenu(int tabIndex);
    /// Leaves a game for the menu: on the tasks tab when a task was being played, on the
    /// games tab otherwise.
    static void LoadMainMenuAfterGame();
    /// Loads the active scene again by its name.
    static void RestartScene();
    [[nodiscard]] static Scene& GetActiveScene();

    static constexpr const char* kStartUpScene = "DownloadBalance";
    static constexpr const char* kMainMenuScene = "MainMenu";
    static constexpr int kGamesTab = 1;
    static constexpr int kTasksTab = 2;
    /// The tab the menu opens first (0 shop, 1 games, 2 tasks, 3 profile); set by the way in.
    static inline int FirstOpenedTabIndex = kGamesTab;
    static constexpr int kStartUpBuildIndex = 0;
    /// Build indices after the six games.
    static constexpr int kMainMenuBuildIndex = 7;
    static constexpr int kBadProfileBuildIndex = 8;
};

} // namespace bv
