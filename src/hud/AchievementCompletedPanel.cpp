/*
 * Queues completed achievements and plays them through one banner, one at a time. An event starts
 * the banner only when it is idle; after that, each call to ShowPanel at the end of a clip takes
 * the next entry, until an empty queue marks the banner idle again. The subscription lasts only
 * while the component is enabled.
 */
#include "hud/AchievementCompletedPanel.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "progression/AchievementRules.h"
#include "services/Localization.h"
#include "services/ResourcesLoader.h"

#include <algorithm>
#include <string>

namespace bv
{

void AchievementCompletedPanel::OnAchievementCompleted(const Achievement& achievement)
{
    m_achievements.push_back(achievement);
    // The clip already running will reach this entry later; showing it now would replace the
    // banner in the middle of its clip.
    if (m_isAnimationPlaying)
        return;
    m_isAnimationPlaying = true;
    ShowPanel();
}

void AchievementCompletedPanel::ShowPanel()
{
    if (m_achievements.empty())
    {
        m_isAnimationPlaying = false;
        return;
    }
    // Copied, because pop_front destroys the queue's element.
    const Achievement achievement = m_achievements.front();
    m_achievements.pop_front();
    ShowAchievement(achievement);
    if (Animator* animator = m_animator.Get())
        animator->SetTrigger("ShowPanel");
}

void AchievementCompletedPanel::ShowAchievement(const Achievement& achievement)
{
    const int level = AchievementRules::GetCurrLevel(achievement);
    // The stage just reached, which may lie past the stages collected so far.
    if (Text* text = m_achievementName.Get())
        text->SetText(achievement.GetStageNameTranslate(level - 1));
    if (Text* text = m_achievementComplete.Get())
        text->SetText(Localization::Get("phrase_achievementComplete"));
    if (Image* icon = m_achievementIcon.Get())
        icon->sprite = ResourcesLoader::GetGameIconSprite(achievement.gameID);
    // Index of the last lit star, capped at the row's end. With three stars, level 2 gives 1 and
    // lights two; level 5 gives 2 and lights all three.
    const int lastActive = std::min(level - 1, static_cast<int>(m_stars.size()) - 1);
    for (int i = 0; i < static_cast<int>(m_stars.size()); ++i)
        if (Image* star = m_stars[i].Get())
            star->sprite = i <= lastActive ? m_activeStarSprite : m_unactiveStarSprite;
}

void AchievementCompletedPanel::OnEnable()
{
    EventManager::AchievementCompletedEvent.Subscribe(
        this, &AchievementCompletedPanel::OnAchievementCompleted);
}

void AchievementCompletedPanel::OnDisable()
{
    EventManager::AchievementCompletedEvent.Unsubscribe(
        this, &AchievementCompletedPanel::OnAchievementCompleted);
}

void AchievementCompletedPanel::OnCloned(const CloneMap& map)
{
    m_achievementName = map.Remap(m_achievementName);
    m_achievementComplete = map.Remap(m_achievementComplete);
    m_achievementIcon = map.Remap(m_achievementIcon);
    for (Ref<Image>& star : m_stars)
        star = map.Remap(star);
    m_animator = map.Remap(m_animator);
    // A clone starts idle with nothing waiting; a busy flag without a running clip would hold back
    // its first banner.
    m_achievements.clear();
    m_isAnimationPlaying = false;
}

} // namespace bv
