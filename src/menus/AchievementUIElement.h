#pragma once
// One row of the achievements dialog: the achievement's text with the next stage's target,
// its progress or its award button, the gems of the stage and one star per stage collected.
#include "engine/Ref.h"
#include "menus/SliderElemet.h"
#include "progression/Achievement.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace bv
{

class Button;
class Image;
class Slider;
class Sprite;
class Text;

class AchievementUIElement : public Behaviour<AchievementUIElement, SliderElemet>
{
public:
    Ref<Text> m_description;
    Ref<Text> m_progresText;
    Ref<Text> m_awardText;
    Ref<Text> m_completeText;
    /// Named "GetAward_b" by the scene (the menu tutorial looks for it).
    Ref<Button> m_getAward_b;
    Ref<Slider> m_progressBar;
    std::shared_ptr<Sprite> m_starEnabled;
    std::shared_ptr<Sprite> m_starDisabled;
    std::vector<Ref<Image>> m_stars;

    /// Shows `ach`; the award button collects this achievement from now on.
    void InitData(const Achievement& ach);
    /// Shows the row's achievement as it stands in the store.
    void Refresh();
    /// The award button: flies the gems and collects the stage.
    void OnGetAwardBtnDown();

    [[nodiscard]] const std::optional<Achievement>& Shown() const { return m_achievement; }

private:
    std::optional<Achievement> m_achievement;
    /// What the award button does now; replaced by every fill of the row.
    std::function<void()> m_clickAction;
    bool m_buttonHooked = false;
};

} // namespace bv
