/*
 * Fills one task card, plays its flight out of the box and removes it after a tap. InitData comes
 * first and sets every text, picture and star from the task; FlyFromBox and GoOut then fire the
 * animator's triggers. Parts the scene left unset are skipped, and a card without an animator
 * still goes away on time.
 */
#include "menus/TaskFromBox.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Widgets.h"
#include "menus/TaskUI.h"
#include "services/ResourcesLoader.h"

namespace bv
{

void TaskFromBox::InitData(const Task& task)
{
    m_task = task;
    if (Text* text = m_gameName.Get())
        text->SetText(TaskUI::GameNameText(task.gameID));
    if (Text* text = m_taskDescription.Get())
        text->SetText(task.GetNameTranslate());
    if (Image* icon = m_gameIcon.Get())
        icon->sprite = ResourcesLoader::GetGameIconSprite(task.gameID);
    if (Image* back = m_background.Get())
        back->sprite = ResourcesLoader::GetTaskBackgroundSprite(task.gameID);
    if (Text* text = m_awardGold.Get())
        text->SetText(std::to_string(task.AwardGold));
    if (Text* text = m_awardXp.Get())
        text->SetText(std::to_string(task.AwardXP));
    SetStarsColor(task.gameID);
    SetDifficultyLevel(task.taskLevel);
    if (GameObject* clock = m_clock.Get())
        clock->SetActive(task.IsTimer);
    if (Slider* bar = m_progressBar.Get())
    {
        bar->gameObject().SetActive(task.IsTotal);
        // At least 1, so a task value of 0 does not leave the bar with an empty range.
        bar->maxValue = static_cast<float>(std::max(task.TaskValue, 1));
        bar->SetValueWithoutNotify(0.0f);
    }
}

void TaskFromBox::SetStarsColor(int gameId)
{
    // Fetched once and shared by all the star images of the card.
    const std::shared_ptr<Sprite> star =
        ResourcesLoader::GetSprite(ResourcesLoader::kUnactiveStar, gameId);
    for (const Ref<Image>& ref : m_hardLvlObjects)
        if (Image* image = ref.Get())
            image->sprite = star;
}

void TaskFromBox::SetDifficultyLevel(int level)
{
    // The index counts from 0, so level 2 lights the filled stars of images 0 and 1 and hides the
    // rest. A level of 0 lights none.
    for (size_t i = 0; i < m_hardLvlObjects.size(); ++i)
        if (Image* image = m_hardLvlObjects[i].Get())
            for (Transform* child : image->transform().Children())
                child->gameObject().SetActive(static_cast<int>(i) < level);
}

void TaskFromBox::FlyFromBox()
{
    Animator* animator = m_animator.Get();
    if (animator == nullptr)
        return;
    // The flight starts where the card was made (the box's mouth), wherever the box landed.
    const auto clip = animator->states.find(kFly);
    if (clip != animator->states.end())
    {
        const Vec3 at = transform().LocalPosition();
        // Only the first key of each position curve is replaced, so the rest of the path stays as
        // authored. This has to happen before the trigger starts the clip.
        for (AnimationCurve& curve : clip->second.curves)
            if (!curve.keys.empty() && curve.property == AnimProperty::PositionY)
                curve.keys.front().value = at.y;
            else if (!curve.keys.empty() && curve.property == AnimProperty::PositionX)
                curve.keys.front().value = at.x;
    }
    animator->SetTrigger(kFly);
}

void TaskFromBox::GoOut()
{
    // A second tap must not restart the animation or queue another destruction.
    if (m_goingOut)
        return;
    m_goingOut = true;
    if (Animator* animator = m_animator.Get())
        animator->SetTrigger(kGoOut);
    StartRoutine(DestroyLater());
}

Routine TaskFromBox::DestroyLater()
{
    // Leaves time for the exit animation; a shorter wait would cut it off.
    co_await Wait::Seconds(m_goOutSeconds);
    Destroy(gameObject());
}

// Points the copy's references at its own parts, since otherwise InitData on the copy would fill
// the original card. A reference added to the class needs a line here too.
void TaskFromBox::OnCloned(const CloneMap& map)
{
    m_animator = map.Remap(m_animator);
    m_gameName = map.Remap(m_gameName);
    m_taskDescription = map.Remap(m_taskDescription);
    m_awardGold = map.Remap(m_awardGold);
    m_awardXp = map.Remap(m_awardXp);
    m_gameIcon = map.Remap(m_gameIcon);
    m_background = map.Remap(m_background);
    m_clock = map.Remap(m_clock);
    m_progressBar = map.Remap(m_progressBar);
    for (Ref<Image>& star : m_hardLvlObjects)
        star = map.Remap(star);
}

} // namespace bv
