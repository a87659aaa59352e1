/*
 * Polls the back key in Update and leaves a game scene for the main menu.
 */
#include "online/GameBackKey.h"

#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/ui/Widgets.h"
#include "menus/DlgAbstract.h"
#include "online/SceneLoader.h"

namespace bv
{

namespace
{

constexpr int kFirstGameIndex = 1;
constexpr int kLastGameIndex = 6;

} // namespace

bool GameBackKey::IsGameScene(int buildIndex)
{
    return buildIndex >= kFirstGameIndex && buildIndex <= kLastGameIndex;
}

void GameBackKey::Update()
{
    // A press during a pending load is dropped, so it cannot ask for a second scene change.
    if (!Input::IsBackPressed() || SceneManager::IsLoadPending())
        return;
    if (!IsGameScene(SceneLoader::GetActiveScene().BuildIndex()) || DlgAbstract::IsAnyDlgOpen())
        return;
    SceneLoader::LoadMainMenuAfterGame();
}

} // namespace bv
