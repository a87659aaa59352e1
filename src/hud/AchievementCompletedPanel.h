#pragma once
// The banner that tells of each achievement stage completed during a game. Stages completed
// together wait in a queue and are shown one after another, each for one "ShowPanel" clip.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "progression/Achievement.h"

#include <deque>
#include <memory>
#include <vector>

namespace bv
{

class Animator;
class Image;
class Sprite;
class Text;

class AchievementCompletedPanel : public Behaviour<AchievementCompletedPanel>
{
public:
    // Settings of the scene.
    Ref<Text> m_achievementName;
    Ref<Text> m_achievementComplete;
    Ref<Image> m_achievementIcon;
    std::shared_ptr<Sprite> m_activeStarSprite;
    std::shared_ptr<Sprite> m_unactiveStarSprite;
    std::vector<Ref<Image>> m_stars;
    Ref<Animator> m_animator; // its "ShowPanel" clip calls ShowPanel again when it ends

    /// Shows the next waiting achievement, or marks the banner idle when none waits.
    void ShowPanel();

    [[nodiscard]] bool IsAnimationPlaying() const { return m_isAnimationPlaying; }
    [[nodiscard]] size_t WaitingCount() const { return m_achievements.size(); }

    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const CloneMap& map) override;

private:
    void OnAchievementCompleted(const Achievement& achievement);
    void ShowAchievement(const Achievement& achievement);

    std::deque<Achievement> m_achievements;
    bool m_isAnimationPlaying = false;
};

} // namespace bv
