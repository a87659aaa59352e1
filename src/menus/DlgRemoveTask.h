#pragma once
// Asks before a task is thrown away. The task is remembered from the opening until the dialog
// closes; remove without one does nothing.
#include "engine/Ref.h"
#include "hud/DlgAbstract.h"
#include "progression/Task.h"

#include <optional>

namespace bv
{

class Text;

class DlgRemoveTask : public Behaviour<DlgRemoveTask, DlgAbstract>
{
public:
    Ref<Text> m_message;
    Ref<Text> m_removeBtnText;

    /// From a task's remove button.
    void OpenDlg(const Task& task);
    void CloseDlg() override;
    /// Removes the remembered task from the profile, raises TaskRemovedByBtnEvent, closes.
    void RemoveTask();

    [[nodiscard]] const std::optional<Task>& RememberedTask() const { return m_task; }

private:
    std::optional<Task> m_task;
};

/// A task's name in the player's language, with its target filled in.
[[nodiscard]] std::string TranslatedTaskName(const Task& task);

} // namespace bv
