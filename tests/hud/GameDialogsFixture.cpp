/*
 * Drives a loaded Korvid game to its dialogs and out of them for the tests. The helpers reach the
 * running game through the current controller, the dialogs' active list and the scene manager, so
 * a game must be started first. Actions such as ending the game only set things going; the
 * StepUntil helpers then run frames until the result shows.
 */
#include "GameDialogsFixture.h"

#include "services/SceneLoader.h"

#include "core/GameController.h"
#include "core/Grid.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "foundation/RunState.h"
#include "hud/DlgAbstract.h"
#include "hud/GameUIController.h"
#include "progression/Balance.h"
#include "progression/TaskObject.h"
#include "progression/User.h"
#include "scenes/KorvidScene.h"
#include "scenes/MainMenuScene.h"
#include "startup/Initializer.h"

#include <utility>

namespace bv::test
{

namespace
{
constexpr int kMaxFrames = 600;
} // namespace

void GameDialogsTest::SetUp()
{
    HudTest::SetUp();
    // HudTest registers Korvid alone, and leaving a game loads the menu.
    RegisterMainMenuScene();
}

void GameDialogsTest::RemoveRows(int count)
{
    Grid::DeleteRowsEvent.SafeInvoke(count);
}

void GameDialogsTest::EndGame(bool isGameOver)
{
    // A failed ASSERT leaves this helper only; the calling test goes on.
    ASSERT_TRUE(GameController::instance.IsValid());
    GameController::instance->GameOverOrWin(isGameOver);
}

bool GameDialogsTest::StepUntilOpen(const std::string& dialog)
{
    for (int frame = 0; frame < kMaxFrames; ++frame)
    {
        if (IsOpen(dialog))
            return true;
        StepFrames(1);
    }
    return IsOpen(dialog);
}

bool GameDialogsTest::StepUntilScene(const std::string& name)
{
    for (int frame = 0; frame < kMaxFrames; ++frame)
    {
        // On a restart the old scene has the same name, so a match counts only once no load is
        // pending.
        if (!SceneManager::IsLoadPending() && ActiveSceneName() == name)
            return true;
        StepFrames(1);
    }
    return false;
}

void GameDialogsTest::PressBack()
{
    Input::InjectKey(Key::Back);
    StepFrames(1);
}

bool GameDialogsTest::IsOpen(const std::string& dialog)
{
    for (const DlgAbstract* open : DlgAbstract::ActiveScreens())
        if (open && open->gameObject().Name() == dialog)
            return open->IsOpened() && open->gameObject().ActiveInHierarchy();
    return false;
}

bool GameDialogsTest::IsPaused()
{
    const GameController* controller = GameController::instance.Get();
    return controller && controller->IsPause;
}

std::string GameDialogsTest::ActiveSceneName()
{
    return SceneManager::ActiveScene().Name();
}

} // namespace bv::test
