/*
 * Presents a reached level and hands out its award. OpenDlg stores the level first, since
 * ShowAwardPack, ShowNewGame and later TakeAward all read it from m_level. Update then waits for a
 * press and a release, and the release triggers TakeAward, which adds the tasks and closes the
 * dialog.
 */
#include "menus/DlgLvlUp.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Widgets.h"
#include "menus/DlgHelp.h"
#include "progression/TaskPack.h"
#include "progression/TaskPackRules.h"
#include "progression/User.h"
#include "services/Localization.h"

#include <string>

namespace bv
{

void DlgLvlUp::OpenDlg(const Level& level)
{
    m_level = level;
    // Disarmed at each opening, so releasing a press that began earlier does not take the award
    // unseen.
    m_tapArmed = false;
    if (Text* text = m_title.Get())
        text->SetText(Localization::Get("dlg_lvlUp_title"));
    if (Text* text = m_levelText.Get())
        text->SetText(Localization::GetWithFormat("lbl_level", std::to_string(level.levelValue)));
    if (Text* text = m_message.Get())
        text->SetText(Localization::Get("dlg_lvlUp_message"));
    ShowAwardPack();
    ShowNewGame();
    DlgAbstract::OpenDlg();
}

void DlgLvlUp::ShowAwardPack()
{
    const TaskPack* pack = m_level.GetAwardTasksPack();
    if (GameObject* view = m_packView.Get())
        view->SetActive(pack != nullptr);
    if (!pack)
        return;
    if (Slider* slider = m_difficultySlider.Get())
    {
        slider->minValue = 0.0f;
        slider->maxValue = kDifficultyMax;
        // Set after the range, so that the value is placed within 0 to 5, and without notifying
        // the slider's listeners.
        slider->SetValueWithoutNotify(static_cast<float>(pack->hardLvl));
    }
    if (Text* text = m_countText.Get())
        text->SetText("\xC3\x97" + std::to_string(pack->tasksCount));
}

void DlgLvlUp::ShowNewGame()
{
    const std::vector<const Game*> games = m_level.GetNewGamesOnLevel();
    const Game* first = games.empty() ? nullptr : games.front();
    if (GameObject* view = m_newGameView.Get())
        view->SetActive(first != nullptr);
    // Without the new-game view its band would stand empty: the panel closes up over it.
    if (UIRect* panel = m_panelRect.Get())
    {
        // The full height is measured once, before the first change. With 1000 and a new-game band
        // of 300, each level without a game gives 700; measuring again would shrink the panel to
        // 400 the second time.
        if (m_fullHeight <= 0.0f)
            m_fullHeight = panel->size.y;
        panel->size.y = first ? m_fullHeight : m_fullHeight - m_newGameHeight;
    }
    if (!first)
        return;
    if (Text* text = m_newGameName.Get())
        text->SetText(TranslatedGameName(*first));
    if (Image* icon = m_newGameIcon.Get(); icon && m_gameIconOf)
        icon->sprite = m_gameIconOf(first->id);
}

void DlgLvlUp::Update()
{
    if (!IsOpened())
        return;
    // A quick click presses and releases within one frame: both count.
    if (Input::IsPressBegan())
        m_tapArmed = true;
    if (m_tapArmed && Input::IsPressEnded())
        TakeAward();
}

void DlgLvlUp::TakeAward()
{
    // Guards direct calls too: once the dialog is closed, a second call adds no tasks.
    if (!IsOpened())
        return;
    if (const TaskPack* pack = m_level.GetAwardTasksPack())
    {
        const std::vector<Task> tasks = TaskPackRules::OpenPack(*pack);
        User::Instance().AddTasks(tasks);
    }
    // Reached without a pack as well, so a level that has no award can still be dismissed.
    CloseDlg();
}

} // namespace bv
