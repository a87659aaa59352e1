/*
 * Lists a game's achievements in a pooled list that asks for its rows by index. Opening orders the
 * achievements, hooks ShowItemEvent and resets the list, and OnShowItem then fills each row from
 * m_achievementList. Closing unhooks the list and runs the caller's callback.
 */
#include "menus/DlgAchievements.h"

#include "engine/ui/Widgets.h"
#include "menus/AchievementUIElement.h"
#include "menus/SliderPoolController.h"
#include "progression/AchievementRules.h"
#include "progression/GameOperations.h"
#include "services/Localization.h"
#include "services/ResourcesLoader.h"

#include <algorithm>

namespace bv
{

void DlgAchievements::Awake()
{
    DlgAbstract::Awake();
    if (Text* title = m_title.Get())
        title->SetText(Localization::Get("lbl_achievements"));
}

std::vector<Achievement> DlgAchievements::ShownOrder(const std::vector<Achievement>& achievements)
{
    std::vector<Achievement> ordered = achievements;
    // Achievements that have reached their current target come first, and both groups keep their
    // order: 2/5, 5/5, 1/3, 3/3 becomes 5/5, 3/3, 2/5, 1/3.
    std::stable_partition(
        ordered.begin(), ordered.end(),
        [](const Achievement& ach)
        { return AchievementRules::GetProgress(ach) >= AchievementRules::GetCurrTaskValue(ach); });
    return ordered;
}

void DlgAchievements::OpenDlg(const Game& game, std::function<void()> closeDlgCallback)
{
    Init(game);
    m_closeDlgCallBack = std::move(closeDlgCallback);
    DlgAbstract::OpenDlg();
}

void DlgAchievements::Init(const Game& game)
{
    m_achievementList = ShownOrder(GetAchievements(game));
    SliderPoolController* list = m_sliderContoller.Get();
    if (!list)
        return;
    // The stars not yet earned are in the game's own colour.
    const auto unearned = ResourcesLoader::GetSprite(ResourcesLoader::kUnactiveStar, game.id);
    for (const Ref<SliderElemet>& ref : list->m_contentChilds)
        if (auto* row = dynamic_cast<AchievementUIElement*>(ref.Get()); row && unearned)
            row->m_starDisabled = unearned;
    // The handler resolves this reference at each call instead of holding a bare pointer, so a
    // list that outlives the dialog does nothing.
    const Ref<DlgAchievements> self = RefAs<DlgAchievements>();
    list->ShowItemEvent = [self](int itemIndex, SliderElemet& element)
    {
        if (DlgAchievements* dialog = self.Get())
            dialog->OnShowItem(itemIndex, element);
    };
    // The data and the handler must be in place by now, as the list may ask for rows from here on.
    list->SetContentSize(static_cast<int>(m_achievementList.size()));
    list->ResetContentPosition();
    list->SetElementsToBegin();
}

void DlgAchievements::OnShowItem(int itemIndex, SliderElemet& element)
{
    if (itemIndex < 0 || itemIndex >= static_cast<int>(m_achievementList.size()))
        return;
    if (auto* row = dynamic_cast<AchievementUIElement*>(&element))
        row->InitData(m_achievementList[itemIndex]);
}

void DlgAchievements::CloseDlg()
{
    if (SliderPoolController* list = m_sliderContoller.Get())
        list->ShowItemEvent = nullptr;
    // Moved out and cleared before the call, so a callback that closes the dialog again does not
    // run twice. The explicit null is needed because a moved-from std::function may still hold a
    // target.
    if (std::function<void()> callback = std::move(m_closeDlgCallBack))
    {
        m_closeDlgCallBack = nullptr;
        callback();
    }
    DlgAbstract::CloseDlg();
}

} // namespace bv
