/*
 * Starts and stops a headless game and gives integration tests the steps to play a task and look
 * at the outcome. Start has to succeed before the other helpers are used, since they rely on the
 * engine, the configuration and the profile it brings up; Stop takes these down again. A typical
 * test makes a task from the configuration, hands it to PlayTask, and then compares the report,
 * the texts on the screen and the stored task list.
 */
#include "GameRun.h"
#include "app/RunStateWiring.h"
#include "foundation/RunState.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/ui/Widgets.h"
#include "progression/Balance.h"
#include "progression/TaskObject.h"
#include "progression/User.h"
#include "progression/snapshot/ProfileEventsMonitor.h"
#include "scenes/KorvidScene.h"
#include "store/Data.h"
#include "store/DataJson.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace bv::test
{

namespace
{
// The task type that counts removed rows.
constexpr int kRowsTaskType = 1;
} // namespace

bool GameRun::Start(const std::filesystem::path& dataDir, uint64_t seed)
{
    // A run still up from before is ended first, so that the configuration is read again and no
    // state carries over.
    Engine::Shutdown();
    Balance::Shutdown();
    EngineConfig config;
    config.headless = true;
    config.seed = seed;
    config.dataDir = dataDir;
    if (!Engine::Init(config))
        return false;
    // As a launch wires the run, with uploads going nowhere.
    RunState::Reset();
    WireRunState();
    // Replaced after the wiring, so that the wiring cannot put another upload back. The callback
    // is dropped: an upload never reports an end.
    RunState::Current().profileUpload.upload = [](ProfileUploadService::UploadCallback) {};
    SceneManager::Register("Test", 1000, [](Scene&) {});
    if (!SceneManager::IsRegistered("Korvid"))
        RegisterKorvidScene();
    SceneManager::LoadScene("Test");
    Engine::Step();
    // The start-up sequence reads the profile before any game is played.
    (void)User::Instance();
    return true;
}

void GameRun::Stop()
{
    Engine::Shutdown();
    Balance::Shutdown();
    RunState::Reset();
}

Task MakeKorvidRowsTask(int rows, int gold, int xp, int timer)
{
    const std::vector<Task>& templates = Balance::Instance().GetTasksListFor("Korvid");
    const auto found =
        std::find_if(templates.begin(), templates.end(),
                     [](const Task& task) { return task.taskType == kRowsTaskType; });
    if (found == templates.end())
        throw std::runtime_error("the configuration has no Korvid task that removes rows");
    // A copy, so the configuration stays as it is. The id and game come from the template, so
    // tasks made here share them and differ only in the values set below.
    Task task = *found;
    task.TaskValue = rows;
    task.AwardGold = gold;
    task.AwardXP = xp;
    task.timer = timer;
    task.IsTimer = timer > 0;
    task.IsTotal = false;
    return task;
}

KorvidAutoplayReport PlayTask(const Task& task)
{
    // The task is in place before its scene loads.
    TaskObject::Instance().InitTask(task);
    SceneManager::LoadScene(task.gameID);
    return PlayLoadedKorvidGame();
}

std::optional<std::string> ShownText(const std::string& objectName)
{
    Ref<GameObject> object = GameObject::Find(objectName);
    if (!object || !object->ActiveInHierarchy())
        return std::nullopt;
    const Text* text = object->GetComponent<Text>();
    if (!text || !text->IsActiveAndEnabled())
        return std::nullopt;
    return text->text;
}

std::vector<Task> StoredTasks()
{
    return Data::GetObjectOrNew<std::vector<Task>>(User::kTasksKey);
}

// The id alone would not tell apart two tasks from one template, so the values count too. AwardXP
// is left out: tasks that differ only in it are taken as equal.
bool HasTask(const std::vector<Task>& tasks, const Task& task)
{
    return std::any_of(tasks.begin(), tasks.end(),
                       [&](const Task& t)
                       {
                           return t.id == task.id && t.gameID == task.gameID &&
                                  t.TaskValue == task.TaskValue && t.timer == task.timer &&
                                  t.AwardGold == task.AwardGold;
                       });
}

} // namespace bv::test
