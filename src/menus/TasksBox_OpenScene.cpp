/*
 * Plays the hand-out as a chain of timed steps. StartScene blocks the menu's input and drops a
 * box; its landing calls OnBoxGrounded, which schedules the first CreateTask. From then on Update
 * turns each accepted press into either the next card or, with the queue empty, BoxGoOut and then
 * EndScene, which restores the input. The waits run through After with their handle in m_step,
 * which Update also reads to ignore presses while a step is pending.
 */
#include "menus/TasksBox_OpenScene.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "hud/DlgAbstract.h"
#include "menus/TabsController.h"
#include "menus/TaskFromBox.h"
#include "menus/TasksBox.h"

#include <fmt/format.h>

namespace bv
{

void TasksBox_OpenScene::Awake()
{
    // The first instance stays. A later one destroys its own object and never takes over the
    // shared reference.
    if (instance && instance.Get() != this)
    {
        Destroy(gameObject());
        return;
    }
    instance = RefAs<TasksBox_OpenScene>();
}

void TasksBox_OpenScene::OnDestroy()
{
    // A duplicate that Awake rejected is destroyed too and must not clear the reference to the one
    // in use.
    if (instance.Get() == this)
        instance = {};
    // Leaving the menu mid-hand-out must not leave the next scene untouchable, whatever the
    // input was when the hand-out began.
    if (IsOpen)
        TabsController::SetActiveEventSystem(true);
}

void TasksBox_OpenScene::OnEnable()
{
    EventManager::NewTasksHadBeenAddedEvent.Subscribe(this, &TasksBox_OpenScene::StartScene);
}

void TasksBox_OpenScene::OnDisable()
{
    EventManager::NewTasksHadBeenAddedEvent.Unsubscribe(this, &TasksBox_OpenScene::StartScene);
}

TasksBox* TasksBox_OpenScene::Box() const
{
    return m_box.Get();
}

TaskFromBox* TasksBox_OpenScene::CurrentCard() const
{
    return m_currTask.Get();
}

void TasksBox_OpenScene::StartScene(const std::vector<Task>& tasks)
{
    // Nothing to hand out, nothing to show: an empty box would wait for a tap forever.
    if (tasks.empty())
        return;
    if (IsOpen)
    {
        // Tasks that come during a hand-out join the queue and raise the total: with card 1 of 3
        // on show, two more turn "1/3" into "1/5".
        m_tasks.insert(m_tasks.end(), tasks.begin(), tasks.end());
        m_maxTasks += static_cast<int>(tasks.size());
        SetTaskCountText(m_currTaskNumber, m_maxTasks);
        return;
    }
    if (DlgAbstract::IsAnyDlgOpen())
        DlgAbstract::CloseAllScreens();
    IsOpen = true;
    m_ending = false;
    // Must be read before the next line switches input off, as EndScene puts this value back.
    m_inputWasOn = EventSystem::IsEnabled();
    TabsController::SetActiveEventSystem(false);
    m_tasks.assign(tasks.begin(), tasks.end());
    m_maxTasks = static_cast<int>(tasks.size());
    m_currTaskNumber = 0;
    if (GameObject* ground = m_ground.Get())
        ground->SetActive(true);
    if (GameObject* back = m_backgound.Get())
        back->SetActive(true);
    CreateBox();
    SetTaskCountText(0, m_maxTasks);
}

void TasksBox_OpenScene::CreateBox()
{
    const GameObject* shape = m_boxTemplate.Get();
    if (shape == nullptr)
        return;
    Ref<GameObject> object = Instantiate(*shape, m_startBoxPosition);
    // Activated after being placed, so a template kept inactive still gives a live box at the
    // start position.
    object->SetActive(true);
    TasksBox* box = object->GetComponent<TasksBox>();
    if (box == nullptr)
        return;
    m_box = box->RefAs<TasksBox>();
    box->BoxOnGroundEvent = [this] { OnBoxGrounded(); };
}

void TasksBox_OpenScene::OnBoxGrounded()
{
    if (TasksBox* box = m_box.Get())
        box->BoxOnGroundEvent = nullptr;
    m_step = StartRoutine(After(m_firstTaskDelay, &TasksBox_OpenScene::CreateTask));
}

// Waits, then calls the given member function once. The steps that follow one another are chained
// by starting a new After from the previous step or from Update.
Routine TasksBox_OpenScene::After(float seconds, void (TasksBox_OpenScene::*step)())
{
    co_await Wait::Seconds(seconds);
    (this->*step)();
}

void TasksBox_OpenScene::CreateTask()
{
    const GameObject* card = m_taskTemplate.Get();
    GameObject* parent = m_cardsParent.Get();
    if (card == nullptr || parent == nullptr || m_tasks.empty())
        return;
    Ref<GameObject> object = Instantiate(*card, &parent->transform());
    const TasksBox* box = m_box.Get();
    // The box knows where its opening is on the canvas; m_startTaskPosition serves when there is
    // no box.
    const Vec2 start = box ? box->StartTaskPosition() : m_startTaskPosition;
    object->transform().SetLocalPosition({start.x, start.y, 0.0f});
    // The card is placed and shrunk to nothing before it is activated, so it doesn't flash at full
    // size at the template's position.
    object->transform().SetLocalScale(0.0f);
    object->SetActive(true);
    TaskFromBox* shown = object->GetComponent<TaskFromBox>();
    if (shown == nullptr)
        return;
    // The card must be filled before pop_front, which destroys the element passed here.
    shown->InitData(m_tasks.front());
    m_tasks.pop_front();
    shown->FlyFromBox();
    m_currTask = shown->RefAs<TaskFromBox>();
    ++m_currTaskNumber;
    SetTaskCountText(m_currTaskNumber, m_maxTasks);
}

void TasksBox_OpenScene::Update()
{
    // Enter, Space or the pad's A deal the next card as a tap does: a player without a mouse
    // would otherwise be held here for good.
    if (!IsOpen || m_ending || !(Input::IsPressBegan() || Input::IsKeyDown(Key::Activate)))
        return;
    // No card on show, or a step still waiting, means the press is dropped, not saved for later. A
    // quick double press thus can't skip a card.
    TaskFromBox* card = m_currTask.Get();
    if (card == nullptr || m_step.IsRunning())
        return;
    card->GoOut();
    // Cleared at once, so the leaving card can't be sent out a second time by the next press.
    m_currTask = {};
    // The press that dismisses the last card starts the ending. Three tasks take three presses:
    // two deal cards 2 and 3, the third closes the scene.
    if (m_tasks.empty())
    {
        m_ending = true;
        m_step = StartRoutine(After(m_boxGoOutDelay, &TasksBox_OpenScene::BoxGoOut));
        return;
    }
    if (TasksBox* box = m_box.Get())
        box->Shake();
    m_step = StartRoutine(After(m_nextTaskDelay, &TasksBox_OpenScene::CreateTask));
}

void TasksBox_OpenScene::BoxGoOut()
{
    if (TasksBox* box = m_box.Get())
        box->GoOut();
    // m_endSceneDelay counts from the last press, and m_boxGoOutDelay of it has already passed:
    // 0.9 - 0.4 leaves 0.5 seconds. It should therefore not be the smaller of the two.
    m_step = StartRoutine(After(m_endSceneDelay - m_boxGoOutDelay, &TasksBox_OpenScene::EndScene));
}

void TasksBox_OpenScene::EndScene()
{
    // Destroying the box also removes its picture, through TasksBox::OnDestroy.
    if (m_box)
        Destroy(m_box->gameObject());
    m_box = {};
    if (TaskFromBox* card = m_currTask.Get())
        Destroy(card->gameObject());
    m_currTask = {};
    m_tasks.clear();
    if (GameObject* ground = m_ground.Get())
        ground->SetActive(false);
    if (GameObject* back = m_backgound.Get())
        back->SetActive(false);
    // Restores what StartScene found, so input that was off before the hand-out stays off.
    TabsController::SetActiveEventSystem(m_inputWasOn);
    IsOpen = false;
    m_ending = false;
}

void TasksBox_OpenScene::SetTaskCountText(int current, int max)
{
    if (Text* text = m_tasksCounter.Get())
        text->SetText(fmt::format("{}/{}", current, max));
}

} // namespace bv
