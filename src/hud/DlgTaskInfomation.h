#pragma once
// What the running task asks for, opened from the task's info button during a task game.
// The game stands still while it is open.
#include "engine/Ref.h"
#include "hud/DlgAbstract.h"
#include "progression/Task.h"

#include <string>

namespace bv
{

class GameObject;
class Text;

class DlgTaskInfomation : public Behaviour<DlgTaskInfomation, DlgAbstract>
{
public:
    Ref<Text> m_taskName;
    Ref<Text> m_helpText;
    Ref<GameObject> m_timerNote; // shown for a timed task only
    Ref<GameObject> m_totalNote; // shown for a task over several games only

    /// Pauses the game, shows the task and opens.
    void OpenDlg(const Task& task);
    /// Closes and resumes the game.
    void CloseDlg() override;

    [[nodiscard]] const Task& ShownTask() const { return m_task; }

    /// The task's name with its target filled in, and the help of its kind.
    [[nodiscard]] static std::string NameText(const Task& task);
    [[nodiscard]] static std::string HelpText(const Task& task);

    void OnCloned(const CloneMap& map) override;

private:
    using DlgAbstract::OpenDlg;
    Task m_task;
};

} // namespace bv
