/*
 * Brings a real Korvid game up for HUD tests and reads what its objects show. SetUp readies the
 * configuration, the scene and the user profile; StartKorvid then sets the record and the task,
 * loads the scene and runs frames until it can be played. TextOf and IsShown look objects up by
 * name in whatever is loaded then.
 */
#include "HudFixture.h"

#include "core/GameController.h"
#include "core/Grid.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/ui/Widgets.h"
#include "foundation/RunState.h"
#include "hud/GameUIController.h"
#include "progression/Balance.h"
#include "progression/Record.h"
#include "progression/TaskObject.h"
#include "progression/User.h"
#include "scenes/KorvidScene.h"

#include <utility>

namespace bv::test
{

void HudTest::SetUp()
{
    Log::SetEcho(false);
    // Dropped first, so that configuration loaded for an earlier test does not outlast the change
    // of directory.
    Balance::Shutdown();
    Balance::FollowEngineDataDirectory();
    GameTest::SetUp();
    RegisterKorvidScene();
    (void)User::Instance();
}

void HudTest::TearDown()
{
    GameTest::TearDown();
    Log::SetEcho(true);
}

Task HudTest::RowsTask(int target, int gold, int xp)
{
    Task task;
    // Each task made here has this same id, so a test can find it by id but not tell two apart.
    task.id = 9101;
    task.nameKey = "task_type_1";
    task.taskLevel = 1;
    task.taskType = 1;
    task.gameID = 1;
    task.TaskValue = target;
    task.AwardGold = gold;
    task.AwardXP = xp;
    return task;
}

void HudTest::StartKorvid(int record, std::optional<Task> task)
{
    Record(1).SetRecordValue(record);
    // The profile gets its copy first, because the next statement moves the task away.
    if (task)
        User::Instance().AddTasks({*task});
    TaskObject::Instance().InitTask(std::move(task));
    SceneManager::LoadScene("Korvid");
    StepFrames(1);
    const bool started = StepUntil(
        []
        {
            const GameUIController* ui = GameUIController::instance.Get();
            const GameController* controller = GameController::instance.Get();
            return ui && ui->IsInitialized() && controller && !controller->IsPause &&
                   !(Grid::instance && Grid::instance->IsMoving);
        });
    ASSERT_TRUE(started) << "Korvid did not start";
}

void HudTest::Move(int score, int addedScore, int rows, int combo)
{
    GameController::SetCurrScore(score);
    Grid::PlayerMoveEvent.SafeInvoke(addedScore, rows, combo);
}

std::string HudTest::TextOf(const std::string& object)
{
    const Ref<GameObject> found = GameObject::Find(object);
    const Text* text = found ? found->GetComponent<Text>() : nullptr;
    // The marker sets a missing object or text apart from an empty one.
    return text ? text->text : "<none>";
}

bool HudTest::IsShown(const std::string& object)
{
    return GameObject::Find(object).IsValid();
}

} // namespace bv::test
