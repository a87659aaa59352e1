#include "online/GameBackKey.h"

#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/ui/Widgets.h"
#include "menus/DlgAbstract.h"
#include "online/SceneLoader.h"
#include "progression/TaskObject.h"

namespace bv
{

namespace
{

constexpr int kFirstGameIndex = 1;
constexpr int kLastGameIndex = 6;
constexpr int kGamesTab = 1;
constexpr int kTasksTab = 2;

} // namespace

bool GameBackKey::IsGameScene(int buildIndex)
{
    return buildIndex >= kFirstGameIndex && buildIndex <= kLastGameIndex;
}

void GameBackKey::Update()
{
    if (!Input::IsBackPressed() || SceneManager::IsLoadPending())
        return;
    if (!IsGameScene(SceneLoader::GetActiveScene().BuildIndex()) || DlgAbstract::IsAnyDlgOpen())
        return;
    const bool playsTask = TaskObject::HasInstance() && TaskObject::Instance().MyTask.has_value();
    SceneLoader::LoadMainMenu(playsTask ? kTasksTab : kGamesTab);
}

} // namespace bv
