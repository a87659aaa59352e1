/*
 * Shows the running task's name and progress, and passes presses of its info button on as an
 * event. Awake registers the bar with the HUD controller, whose Init later calls the bar's Init;
 * that fills the widgets and starts following progress events. The slider holds the displayed
 * progress, and the text is written from it, so the slider has to be updated first.
 */
#include "hud/TaskProgressbar.h"

#include "core/Grid.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "hud/DlgAbstract.h"
#include "hud/GameUIController.h"
#include "progression/Task.h"
#include "progression/TaskObject.h"
#include "services/ResourcesLoader.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

namespace bv
{

void TaskProgressbar::Awake()
{
    // Works only once the controller has claimed `instance`; otherwise the controller keeps the
    // reference it already has.
    if (GameUIController* ui = GameUIController::instance.Get())
        ui->m_progressBar = RefAs<TaskProgressbar>();
    if (!TaskObject::RunningTask())
        gameObject().SetActive(false);
}

void TaskProgressbar::Start()
{
    Position = GameEffects::WorldPointOf(gameObject());
}

void TaskProgressbar::Init()
{
    const Task* task = TaskObject::RunningTask();
    if (!task)
    {
        Subscribe(false);
        gameObject().SetActive(false);
        return;
    }
    // Undoes the hiding done by Awake or by an earlier Init without a task.
    gameObject().SetActive(true);
    if (Text* text = m_taskText.Get())
        text->SetText(task->GetNameTranslate());
    if (Slider* slider = m_slider.Get())
    {
        // The range is set before the value, because the slider would otherwise limit the progress
        // to its old range.
        slider->minValue = 0.0f;
        slider->maxValue = static_cast<float>(task->TaskValue);
        slider->wholeNumbers = true;
        slider->SetValue(static_cast<float>(TaskObject::Instance().GetProgress()));
    }
    RefreshProgressText();
    if (Image* back = m_background.Get())
        back->sprite = ResourcesLoader::GetTaskBackgroundSprite(task->gameID);
    Subscribe(true);
}

void TaskProgressbar::RefreshProgressText()
{
    const Slider* slider = m_slider.Get();
    Text* text = m_progressText.Get();
    if (!slider || !text)
        return;
    // The slider keeps the value inside its range: the completing move may count past it.
    text->SetText(fmt::format("{} / {}", static_cast<int>(std::lround(slider->Value())),
                              static_cast<int>(std::lround(slider->maxValue))));
}

void TaskProgressbar::OnMakeProgress(int progress)
{
    // `progress` is the new total, not an increment: it replaces the slider's value.
    if (Slider* slider = m_slider.Get())
        slider->SetValue(static_cast<float>(progress));
    RefreshProgressText();
}

void TaskProgressbar::OnTaskInfoBtnDown()
{
    const Task* task = TaskObject::RunningTask();
    const Grid* grid = Grid::instance.Get();
    if (!task || DlgAbstract::IsAnyDlgOpen() || (grid && grid->IsMoving))
        return;
    BtnTaskInfoDownEvent.SafeInvoke(*task);
}

void TaskProgressbar::Subscribe(bool state)
{
    if (state == m_subscribed)
        return;
    m_subscribed = state;
    if (state)
        EventManager::MakeProgressTaskEvent.Subscribe(this, &TaskProgressbar::OnMakeProgress);
    else
        EventManager::MakeProgressTaskEvent.Unsubscribe(this, &TaskProgressbar::OnMakeProgress);
}

void TaskProgressbar::OnDisable()
{
    Subscribe(false);
}

void TaskProgressbar::OnCloned(const CloneMap& map)
{
    m_taskText = map.Remap(m_taskText);
    m_progressText = map.Remap(m_progressText);
    m_slider = map.Remap(m_slider);
    m_background = map.Remap(m_background);
    // The copy has made no subscription of its own, so its Init must be free to make one.
    m_subscribed = false;
}

} // namespace bv
