#pragma once
// The end of a won task: shows the gold the task paid and adds and shows its experience
// with that of the removed rows, then leads back to the tasks tab.
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "hud/DlgAbstract.h"
#include "progression/Task.h"

namespace bv
{

class GameObject;
class ParticleBurst;
class Text;

class DlgCompleteTask : public Behaviour<DlgCompleteTask, DlgAbstract>
{
public:
    Ref<Text> m_goldText;              // "+40"
    Ref<Text> m_expText;               // "+25"
    Ref<GameObject> m_expView;         // the experience label with its picture; hidden at 0
    float m_delay = 1.0f;              // seconds from the end of the game to the opening
    float m_effectDelay = 0.5f;        // seconds from the opening to the flying coins
    Ref<ParticleBurst> m_risingEffect; // sparks rising behind the panel from the opening on
    Ref<ParticleBurst> m_fireworks;    // the bursts that go off with the flying coins

    /// Pauses the game, waits m_delay, opens and pays the experience (the task's award and
    /// the removed rows'). The gold is not paid here: the profile paid it when the task was
    /// completed. Started by the HUD controller.
    Routine OnTaskComplete(Task task);
    /// The button "menu": closes and opens the main menu on the tasks tab.
    void ToMenu();

    /// The experience this dialog paid (valid until the next opening).
    [[nodiscard]] int AddedExperience() const { return m_addedExperience; }
    [[nodiscard]] const Task& ShownTask() const { return m_task; }

    /// A completed task's award and its game's rows together.
    [[nodiscard]] static int ExperienceFor(const Task& task, int expPerAction, int deletedRows);

    void OnCloned(const CloneMap& map) override;

private:
    Task m_task;
    int m_addedExperience = 0;
};

} // namespace bv
