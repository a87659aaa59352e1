#pragma once
// The hand-out: whenever tasks are added in the menu, a full-screen scene drops a box onto
// the ground, bursts it open and hands out the new tasks one card at a time, a tap for each.
// While it runs the rest of the menu takes no input. Tasks added while it runs join the end
// of the line. The profile has stored the tasks already; the scene only shows them.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "progression/Task.h"

#include <deque>
#include <vector>

namespace bv
{

class GameObject;
class TaskFromBox;
class TasksBox;
class Text;

class TasksBox_OpenScene : public Behaviour<TasksBox_OpenScene>
{
public:
    static inline Ref<TasksBox_OpenScene> instance;

    // Set by the scene.
    Ref<GameObject> m_backgound;
    Ref<GameObject> m_ground;
    Ref<GameObject> m_boxTemplate;  // a world body with a TasksBox
    Ref<GameObject> m_taskTemplate; // a card with a TaskFromBox
    Ref<GameObject> m_cardsParent;  // where the cards go (the hand-out's canvas)
    Vec3 m_startBoxPosition;        // world
    Vec2 m_startTaskPosition;       // the cards' parent's reference units, when no box says
    Ref<Text> m_title;
    Ref<Text> m_tasksCounter;
    // Seconds between the steps.
    float m_firstTaskDelay = 0.5f;
    float m_nextTaskDelay = 0.2f;
    float m_boxGoOutDelay = 0.4f;
    float m_endSceneDelay = 0.9f;

    bool IsOpen = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    /// Starts the hand-out of `tasks` (or, while one runs, queues them after its own).
    void StartScene(const std::vector<Task>& tasks);
    void CreateBox();
    void OnBoxGrounded();
    void CreateTask();
    void EndScene();
    void SetTaskCountText(int current, int max);

    [[nodiscard]] TasksBox* Box() const;
    [[nodiscard]] TaskFromBox* CurrentCard() const;
    [[nodiscard]] int CurrTaskNumber() const { return m_currTaskNumber; }
    [[nodiscard]] int MaxTasks() const { return m_maxTasks; }

private:
    Routine After(float seconds, void (TasksBox_OpenScene::*step)());
    void BoxGoOut();

    Ref<TaskFromBox> m_currTask;
    Ref<TasksBox> m_box;
    std::deque<Task> m_tasks;
    int m_maxTasks = 0;
    int m_currTaskNumber = 0;
    bool m_inputWasOn = true;
    bool m_ending = false;
    RoutineHandle m_step;
};

} // namespace bv
