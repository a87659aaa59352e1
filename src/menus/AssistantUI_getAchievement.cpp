/*
 * Shows an achievement's stages as stars and collects the current stage when pressed. Init keeps
 * the achievement and a handle to the card; the press checks that the stage can be collected,
 * flies the gems from the card, raises the event and then collects.
 */
#include "menus/AssistantUI_getAchievement.h"

#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "hud/FlyObjectsEffect.h"
#include "hud/GameUIController.h"
#include "menus/AssistantUI.h"
#include "progression/AchievementRules.h"

namespace bv
{

void AssistantUI_getAchievement::Init(AssistantUI& ui, const AssistantAdvice& data)
{
    m_ui = ui.RefAs<AssistantUI>();
    m_achievement = std::get<Achievement>(data);
    m_gamePrice = AchievementRules::GetCurrAwardValue(*m_achievement);
    ui.SetPicture(nullptr);
    ui.SetDescription(m_achievement->GetGeneratedNameTranslate());
    // With three stage values and one stage awarded, three stars show and the first is lit.
    ui.ShowStars(AchievementRules::GetAwardedLvl(*m_achievement),
                 static_cast<int>(m_achievement->achValues.size()));
    ui.ShowButtonText("btn_get");
}

void AssistantUI_getAchievement::OnBtnUseDown()
{
    if (!m_achievement || !AchievementRules::CanCollect(*m_achievement))
        return;
    const int gems = AchievementRules::GetCurrAwardValue(*m_achievement);
    AssistantUI* ui = m_ui.Get();
    // The effect is optional: without it or the card, the stage is still collected. The gems start
    // at the button, or at the card if it has none.
    if (FlyObjectsEffect* effect = FlyObjectsEffect::Instance.Get(); effect && ui)
    {
        Button* button = ui->m_useButton.Get();
        effect->ShowGemsEffect(
            GameEffects::WorldPointOf(button ? button->gameObject() : ui->gameObject()), gems);
    }
    // The card may be rebuilt by the gems it pays: the achievement is kept here first.
    const Achievement achievement = *m_achievement;
    EventManager::GetAchievementBtnDownEvent.SafeInvoke(achievement, true);
    (void)AchievementRules::OnGetAwardBtnDown(achievement);
}

} // namespace bv
