/*
 * Puts up the loading screen, if there is one, before asking for an asynchronous scene load;
 * returning to the menu and restarting both go through the LoadScene forms.
 */
#include "services/SceneLoader.h"

#include "engine/SceneManager.h"
#include "progression/TaskObject.h"
#include "services/LoadingScreen.h"

namespace bv
{

namespace
{

void ShowLoadingScreen()
{
    if (LoadingScreen* screen = LoadingScreen::instance.Get())
        screen->OpenScreen();
}

} // namespace

void SceneLoader::LoadScene(int buildIndex)
{
    ShowLoadingScreen();
    SceneManager::LoadSceneAsync(buildIndex);
}

void SceneLoader::LoadScene(const std::string& name)
{
    ShowLoadingScreen();
    SceneManager::LoadSceneAsync(name);
}

void SceneLoader::LoadMainMenu(int tabIndex)
{
    // Stored before the load starts, so the value is in place whenever the menu scene comes up.
    FirstOpenedTabIndex = tabIndex;
    LoadScene(kMainMenuScene);
}

void SceneLoader::LoadMainMenuAfterGame()
{
    const bool playsTask = TaskObject::RunningTask() != nullptr;
    LoadMainMenu(playsTask ? kTasksTab : kGamesTab);
}

void SceneLoader::RestartScene()
{
    // A copy, so the name does not depend on the scene about to be replaced.
    const std::string name = GetActiveScene().Name();
    LoadScene(name);
}

Scene& SceneLoader::GetActiveScene()
{
    return SceneManager::ActiveScene();
}

} // namespace bv
