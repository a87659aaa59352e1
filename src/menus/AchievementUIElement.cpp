/*
 * Fills and runs one achievement row. InitData stores a copy of the achievement, sets the button's
 * action and calls Refresh, which asks AchievementRules for the current numbers and picks what the
 * row shows. A press goes through the one button listener to m_clickAction and on to
 * OnGetAwardBtnDown, which announces it, flies the gems, collects the stage and refreshes the row.
 * Widgets are held by handles and tested before use, so a row with parts left unset still works.
 */
#include "menus/AchievementUIElement.h"

#include "engine/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "hud/FlyObjectsEffect.h"
#include "hud/GameUIController.h"
#include "progression/AchievementRules.h"
#include "services/Localization.h"

#include <fmt/format.h>

namespace bv
{

namespace
{

template <class T> void Show(const Ref<T>& part, bool shown)
{
    if (T* p = part.Get())
        p->gameObject().SetActive(shown);
}

void SetText(const Ref<Text>& label, const std::string& text)
{
    if (Text* t = label.Get())
        t->SetText(text);
}

} // namespace

void AchievementUIElement::InitData(const Achievement& ach)
{
    // Cleared first, so the action of the row's last achievement is gone before the new one is
    // stored.
    m_clickAction = nullptr;
    m_achievement = ach;
    if (Button* button = m_getAward_b.Get())
    {
        if (Text* caption = button->gameObject().GetComponentInChildren<Text>())
            caption->SetText(Localization::Get("btn_get"));
        // The row can be filled many times; without this flag each fill would add a listener and
        // one press would run the action repeatedly.
        if (!m_buttonHooked)
        {
            // One listener for the row's life; it runs whatever the last fill set.
            const Ref<AchievementUIElement> self = RefAs<AchievementUIElement>();
            button->AddListener(
                [self]
                {
                    if (AchievementUIElement* row = self.Get(); row && row->m_clickAction)
                        row->m_clickAction();
                });
            m_buttonHooked = true;
        }
    }
    SetText(m_completeText, Localization::Get("phrase_achivementDone"));
    const Ref<AchievementUIElement> self = RefAs<AchievementUIElement>();
    m_clickAction = [self]
    {
        if (AchievementUIElement* row = self.Get())
            row->OnGetAwardBtnDown();
    };
    Refresh();
}

void AchievementUIElement::Refresh()
{
    if (!m_achievement)
        return;
    // This copy only says which achievement it is; target, progress and stage are asked from
    // AchievementRules on each call, so collecting needs no change to m_achievement.
    const Achievement& ach = *m_achievement;
    const int target = AchievementRules::GetCurrTaskValue(ach);
    const int progress = AchievementRules::GetProgress(ach);
    SetText(m_description, Localization::GetRightTranslateWithFormat(ach.nameKey, target));
    // Exactly one of the three is true. With a target of 50, a progress of 30 is running and shows
    // "30 / 50" with the bar, while 50 is reached and shows the button instead.
    const bool done = AchievementRules::IsCompletelyAwarded(ach);
    const bool reached = !done && progress >= target;
    const bool running = !done && !reached;
    Show(m_completeText, done);
    Show(m_awardText, !done);
    Show(m_getAward_b, reached);
    Show(m_progressBar, running);
    Show(m_progresText, running);
    if (!done)
        SetText(m_awardText, std::to_string(AchievementRules::GetCurrAwardValue(ach)));
    if (running)
    {
        SetText(m_progresText, fmt::format("{} / {}", progress, target));
        if (Slider* bar = m_progressBar.Get())
        {
            // Held at 1 or more, so the bar never gets an empty range.
            bar->maxValue = static_cast<float>(std::max(target, 1));
            bar->SetValueWithoutNotify(static_cast<float>(progress));
        }
    }
    const int awarded = AchievementRules::GetAwardedLvl(ach);
    for (size_t i = 0; i < m_stars.size(); ++i)
        if (Image* star = m_stars[i].Get())
        {
            // Stars light from the left: with 2 stages awarded, indices 0 and 1 are lit and the
            // rest are not.
            star->sprite = static_cast<int>(i) < awarded ? m_starEnabled : m_starDisabled;
            // A game with fewer stages than stars shows only its own.
            star->gameObject().SetActive(i < ach.achValues.size());
        }
}

void AchievementUIElement::OnGetAwardBtnDown()
{
    if (!m_achievement || !AchievementRules::CanCollect(*m_achievement))
        return;
    // Copied because listeners of the event below may refill this row and replace m_achievement.
    // The gems are read before the stage is collected, while it is still the current one.
    const Achievement ach = *m_achievement;
    const int gems = AchievementRules::GetCurrAwardValue(ach);
    EventManager::GetAchievementBtnDownEvent.SafeInvoke(ach, false);
    if (FlyObjectsEffect* effect = FlyObjectsEffect::Instance.Get())
    {
        Text* from = m_awardText.Get();
        const Vec2 start = from ? GameEffects::WorldPointOf(from->gameObject())
                                : GameEffects::WorldPointOf(gameObject());
        effect->ShowGemsEffect(start, gems);
    }
    (void)AchievementRules::OnGetAwardBtnDown(ach);
    Refresh();
}

} // namespace bv
