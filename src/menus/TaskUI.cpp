/*
 * Fills a list row from a Task and reacts to its buttons. Init keeps the task in MyTask, and the
 * play, remove and help handlers work from that stored task, so they do nothing until the first
 * Init. The row can be filled again for another task, which is why Init sets visibility both ways
 * and drops the pending shake. Widgets are reached through Ref and tested before use, so a row
 * that lacks a part still fills in the rest.
 */
#include "menus/TaskUI.h"

#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "hud/PopUpText.h"
#include "menus/DlgRemoveTask.h"
#include "menus/MainMenuDialogs.h"
#include "progression/TaskGenerator.h"
#include "progression/TaskObject.h"
#include "services/Localization.h"
#include "services/ResourcesLoader.h"
#include "services/SceneLoader.h"
#include "store/Data.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace bv
{

std::string TaskUI::ProgressPercent(int progress, int target)
{
    // Guards the division below: a task without a positive target shows 0%.
    if (target <= 0)
        return "0%";
    // Progress past the target stays at 100% and negative progress at 0%. The cast then drops the
    // fraction: 3 of 8 is 37.5, shown as "37%".
    const int shown = std::clamp(progress, 0, target);
    return std::to_string(static_cast<int>(static_cast<double>(shown) / target * 100.0)) + "%";
}

std::string TaskUI::GameNameText(int gameId)
{
    // The localisation key is the game's member name in lower case plus "_name", so a member "Abc"
    // would look up "abc_name".
    std::string member = ResourcesLoader::GameMemberName(gameId);
    // The lambda takes unsigned char because std::tolower is undefined for negative char values.
    std::transform(member.begin(), member.end(), member.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return Localization::Get(member + "_name");
}

int TaskUI::StoredProgress(const Task& task)
{
    return task.IsTotal ? Data::GetInt(TaskGenerator::GetDataKey(task)) : 0;
}

void TaskUI::Init(const Task& task)
{
    // Stored before anything else, so the button handlers act on the task the row now shows.
    MyTask = task;
    // A refilled row may still be waiting to shake for its previous task; without this two waits
    // could run side by side.
    StopRoutine(m_shake);
    // An inactive row gets no shake routine; the rest of the row is still filled.
    if (gameObject().ActiveInHierarchy())
        m_shake = StartRoutine(ShakeLater(Random::Range(m_shakeDelayMin, m_shakeDelayMax)));

    if (Image* back = m_background.Get())
        back->sprite = ResourcesLoader::GetTaskBackgroundSprite(task.gameID);
    if (Button* remove = m_removeTaskBtn.Get())
        if (Image* face = remove->gameObject().GetComponent<Image>())
            face->sprite = ResourcesLoader::GetCloseTaskBtnSprite(task.gameID);
    if (Image* icon = m_gameIcon.Get())
        icon->sprite = ResourcesLoader::GetGameIconSprite(task.gameID);

    if (Text* text = m_gameName.Get())
        text->SetText(GameNameText(task.gameID));
    if (Text* text = m_taskDescription.Get())
        text->SetText(task.GetNameTranslate());
    if (Text* text = m_awardGold.Get())
        text->SetText(std::to_string(task.AwardGold));
    if (Text* text = m_awardXP.Get())
        text->SetText(std::to_string(task.AwardXP));

    SetStarsColor(task.gameID);
    SetDifficultyLevel(task.taskLevel);
    if (GameObject* clock = m_clock.Get())
        clock->SetActive(task.timer > 0);

    // A row last used for a cumulative task must hide its bar and percentage again, so both are
    // switched even when the task has no progress to show.
    Slider* slider = m_progressSlider.Get();
    if (slider)
        slider->gameObject().SetActive(task.IsTotal);
    if (Text* text = m_progressText.Get())
        text->gameObject().SetActive(task.IsTotal);
    if (task.IsTotal && slider)
    {
        // The range is set before the value, so the value is placed on this task's scale and not
        // on that of the row's previous task.
        slider->maxValue = static_cast<float>(task.TaskValue);
        slider->SetValueWithoutNotify(static_cast<float>(StoredProgress(task)));
        // Read back from the slider, so the text and the bar agree on one number.
        if (Text* text = m_progressText.Get())
            text->SetText(ProgressPercent(static_cast<int>(slider->Value()), task.TaskValue));
    }
}

Routine TaskUI::ShakeLater(float delay)
{
    co_await Wait::Seconds(delay);
    ShakePlayBtn();
}

void TaskUI::ShakePlayBtn()
{
    // Sets a bool, not a trigger, so the shaking state stays on after this call.
    if (Button* play = m_playBtn.Get())
        if (Animator* animator = play->gameObject().GetComponent<Animator>())
            animator->SetBool(kShake, true);
}

void TaskUI::SetStarsColor(int gameId)
{
    const std::shared_ptr<Sprite> star =
        ResourcesLoader::GetSprite(ResourcesLoader::kUnactiveStar, gameId);
    // One sprite is shared by all the stars. It goes on the outer images; their filled children
    // keep their own look.
    for (const Ref<Image>& ref : m_difficultyElements)
        if (Image* image = ref.Get())
            image->sprite = star;
}

void TaskUI::SetDifficultyLevel(int level)
{
    for (size_t i = 0; i < m_difficultyElements.size(); ++i)
    {
        Image* image = m_difficultyElements[i].Get();
        if (image == nullptr)
            continue;
        // Star i is filled when i < level: level 2 of three stars fills 0 and 1 and empties 2. A
        // level of 0 or less empties them all, and one above the star count fills them all.
        for (Transform* child : image->transform().Children())
            child->gameObject().SetActive(static_cast<int>(i) < level);
    }
}

void TaskUI::OnPlayBtnDown()
{
    if (!MyTask)
        return;
    // A local copy, so the three calls below get the same task even if a listener refills or
    // changes this row.
    const Task task = *MyTask;
    // The task is set and announced before the scene load is asked for, so the game's scene is
    // requested with its task already in place.
    TaskObject::Instance().InitTask(task, std::nullopt);
    EventManager::StartTaskEvent.SafeInvoke(task);
    SceneLoader::LoadScene(task.gameID);
}

void TaskUI::OnRemoveTaskBtnDown()
{
    if (!MyTask)
        return;
    if (MainMenuDialogs* dialogs = MainMenuDialogs::instance.Get())
        if (DlgRemoveTask* dialog = dialogs->RemoveTask())
            dialog->OpenDlg(*MyTask);
}

std::string TaskUI::HelpText(const Task& task)
{
    std::string text = task.GetHelpDescription();
    // The timer wins: a task that has a timer and is also cumulative gets just the timer sentence.
    if (task.timer > 0)
        text += " " + Localization::Get("task_help_type_timer");
    else if (task.IsTotal)
        text += " " + Localization::Get("task_help_type_total");
    return text;
}

void TaskUI::OnHelpBtnDown()
{
    PopUpText* popUp = PopUpText::instance.Get();
    if (!MyTask || popUp == nullptr)
        return;
    // The pop-up is placed at the main camera's position, or at the origin when there is no
    // camera.
    const Camera* camera = Camera::Main();
    popUp->Show(HelpText(*MyTask), camera ? camera->transform().Position().XY() : Vec2{});
}

void TaskUI::OnCloned(const CloneMap& map)
{
    // After cloning, the references must point at the copy's own widgets, or the copy would write
    // into the original row. A new Ref field needs a line here too.
    m_gameName = map.Remap(m_gameName);
    m_taskDescription = map.Remap(m_taskDescription);
    m_awardGold = map.Remap(m_awardGold);
    m_awardXP = map.Remap(m_awardXP);
    m_progressText = map.Remap(m_progressText);
    m_gameIcon = map.Remap(m_gameIcon);
    m_background = map.Remap(m_background);
    m_clock = map.Remap(m_clock);
    m_removeTaskBtn = map.Remap(m_removeTaskBtn);
    m_playBtn = map.Remap(m_playBtn);
    m_helpBtn = map.Remap(m_helpBtn);
    for (Ref<Image>& star : m_difficultyElements)
        star = map.Remap(star);
    m_progressSlider = map.Remap(m_progressSlider);
}

} // namespace bv
