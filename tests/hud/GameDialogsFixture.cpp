#include "GameDialogsFixture.h"

#include "services/SceneLoader.h"

#include "core/GameController.h"
#include "hud/GameUIController.h"
#include "core/Grid.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "hud/DlgAbstract.h"
#include "startup/Initializer.h"
#include "foundation/RunState.h"
#include "progression/Balance.h"
#include "progression/TaskObject.h"
#include "progression/User.h"
#include "scenes/KorvidScene.h"
#include "scenes/MainMenuScene.h"

#include <utility>

namespace bv::test
{

namespace
{
constexpr int kMaxFrames = 600;
} // namespace

void GameDialogsTest::SetUp()
{
    Log::SetEcho(false);
    Balance::Shutdown();
    Balance::FollowEngineDataDirectory();
    GameTest::SetUp();
    RegisterKorvidScene();
    RegisterMainMenuScene();
    (void)User::Instance();
}

void GameDialogsTest::TearDown()
{
    GameTest::TearDown();
    Log::SetEcho(true);
}

Task GameDialogsTest::RowsTask(int target, int gold, int xp)
{
    Task task;
    task.id = 9001;
    task.nameKey = "task_type_1";
    task.taskLevel = 1;
    task.taskType = 1;
    task.gameID = 1;
    task.TaskValue = target;
    task.AwardGold = gold;
    task.AwardXP = xp;
    return task;
}

void GameDialogsTest::StartKorvid(std::optional<Task> task)
{
    if (task)
        User::Instance().AddTasks({*task});
    TaskObject::Instance().InitTask(std::move(task));
    SceneManager::LoadScene("Korvid");
    StepFrames(1);
    for (int frame = 0; frame < kMaxFrames; ++frame)
    {
        const GameUIController* ui = GameUIController::instance.Get();
        const GameController* controller = GameController::instance.Get();
        if (ui && ui->IsInitialized() && controller && !controller->IsPause &&
            !(Grid::instance && Grid::instance->IsMoving))
            return;
        StepFrames(1);
    }
    ADD_FAILURE() << "Korvid did not start";
}

void GameDialogsTest::RemoveRows(int count)
{
    Grid::DeleteRowsEvent.SafeInvoke(count);
}

void GameDialogsTest::EndGame(bool isGameOver)
{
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

bool GameDialogsTest::IsShown(const std::string& object)
{
    return GameObject::Find(object).IsValid();
}

std::string GameDialogsTest::TextOf(const std::string& object)
{
    const Ref<GameObject> found = GameObject::Find(object);
    const Text* text = found ? found->GetComponent<Text>() : nullptr;
    return text ? text->text : "<none>";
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
