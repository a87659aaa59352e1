/*
 * Fills the shop's task elements from the configuration and keeps them in step with the player's
 * level, gems and timer tasks. InitSection takes the packs, binds each element to the pack at the
 * same index and lets Refresh work from then on. The four event handlers, subscribed while the
 * section is enabled, end in Refresh too. Refresh settles which elements are active before LayOut
 * places them, because LayOut reads that state to count cells.
 */
#include "shop/TasksShopSection.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "progression/Balance.h"
#include "progression/User.h"
#include "services/Localization.h"
#include "shop/BuyTaskPackShopBtn.h"

#include <cmath>

namespace bv
{

void TasksShopSection::InitSection()
{
    if (Text* noAds = m_noAdsText.Get())
        noAds->SetText("+ " + Localization::Get("tab_shop_noAds"));
    // Taken on the first call only; a later call binds the elements to the packs already held.
    if (!m_packsTaken)
    {
        const auto& packs = Balance::Instance().TaskPackDictionary;
        for (const std::string& key : m_packKeys)
        {
            // A key the configuration lacks stays out of m_taskPacks, so IsShown finds no pack for
            // it and its element is hidden.
            if (const TaskPack* pack = packs.Find(key))
                m_taskPacks.Set(key, *pack);
            else
                Log::Info("Shop: no task pack {} in the configuration", key);
        }
        m_packsTaken = true;
    }
    for (size_t i = 0; i < m_taskShopElements.size() && i < m_packKeys.size(); ++i)
        if (BuyTaskPackShopBtn* element = m_taskShopElements[i].Get())
            if (const TaskPack* pack = m_taskPacks.Find(m_packKeys[i]))
                element->InitData(*pack, m_packKeys[i]);
    // Must come before Refresh, which returns at once while this is false.
    m_isInitialised = true;
    Refresh();
}

void TasksShopSection::OnEnable()
{
    EventManager::NewTimerTaskHasBeenAddedEvent.Subscribe(this,
                                                          &TasksShopSection::OnTimerTaskAdded);
    EventManager::TimerTaskHasBeenRemovedEvent.Subscribe(this,
                                                         &TasksShopSection::OnTimerTaskRemoved);
    EventManager::GemsHadBeenChangedOnEvent.Subscribe(this, &TasksShopSection::OnGemsChanged);
    EventManager::LevelUpEvent.Subscribe(this, &TasksShopSection::OnLevelUp);
}

void TasksShopSection::OnDisable()
{
    EventManager::NewTimerTaskHasBeenAddedEvent.Unsubscribe(this,
                                                            &TasksShopSection::OnTimerTaskAdded);
    EventManager::TimerTaskHasBeenRemovedEvent.Unsubscribe(this,
                                                           &TasksShopSection::OnTimerTaskRemoved);
    EventManager::GemsHadBeenChangedOnEvent.Unsubscribe(this, &TasksShopSection::OnGemsChanged);
    EventManager::LevelUpEvent.Unsubscribe(this, &TasksShopSection::OnLevelUp);
}

// False for an index past the keys or a key without a pack. The level bound is inclusive: a pack
// with lvlRequired 5 is hidden at level 4 and shown at 5.
bool TasksShopSection::IsShown(size_t element) const
{
    if (element >= m_packKeys.size())
        return false;
    const TaskPack* pack = m_taskPacks.Find(m_packKeys[element]);
    return pack && User::Instance().CurrentLevel().levelValue >= pack->lvlRequired;
}

void TasksShopSection::Refresh()
{
    // Events that come before the section is filled have nothing to refresh.
    if (!m_isInitialised)
        return;
    for (size_t i = 0; i < m_taskShopElements.size(); ++i)
    {
        BuyTaskPackShopBtn* element = m_taskShopElements[i].Get();
        if (!element)
            continue;
        // An element without a pack has no data to refresh, but its visibility is still set below.
        if (element->TaskPack())
            element->RefreshData();
        element->gameObject().SetActive(IsShown(i));
    }
    LayOut();
}

void TasksShopSection::LayOut()
{
    // At least one column, since the count divides below.
    const int columns = std::max(m_columns, 1);
    // With the default sizes: 3 * 320 + 2 * 20 = 1000.
    const float rowWidth = columns * m_cellSize.x + (columns - 1) * m_spacing.x;
    int shown = 0;
    for (const Ref<BuyTaskPackShopBtn>& element : m_taskShopElements)
    {
        BuyTaskPackShopBtn* present = element.Get();
        UIRect* rect = present ? present->gameObject().GetComponent<UIRect>() : nullptr;
        if (!rect || !present->gameObject().ActiveSelf())
            continue;
        // Counts shown elements, not list indices, so hidden packs leave no holes. With three
        // columns the fifth shown element (shown = 4) gets column 1, row 1.
        const int column = shown % columns;
        const int row = shown / columns;
        // Anchored to the section's top centre by its own top left corner. With the defaults,
        // column 1 of row 1 lies at x = -500 + 340 = -160 and y = -(110 + 504) = -614.
        rect->anchor = {0.5f, 1.0f};
        rect->pivot = {0.0f, 1.0f};
        rect->size = m_cellSize;
        rect->position = {-rowWidth / 2.0f + column * (m_cellSize.x + m_spacing.x),
                          -(m_gridTop + row * (m_cellSize.y + m_spacing.y))};
        ++shown;
    }
    // Rounds up, so a partly filled row counts: 7 shown in 3 columns give 9 / 3 = 3 rows.
    const int rows = (shown + columns - 1) / columns;
    UIRect* own = Rect();
    if (!own)
        return;
    // Three default rows give 110 + 1440 + 48 = 1598. With nothing shown, max keeps the gap term
    // at 0 and the height is m_gridTop alone.
    own->size.y = m_gridTop + rows * m_cellSize.y + std::max(rows - 1, 0) * m_spacing.y;
    // The section is the page's last: the page ends under it.
    Transform* parent = transform().Parent();
    // position.y is negative below the page's top: at -1000 with height 1598 and 200 of room, the
    // page becomes 2798 high.
    if (UIRect* page = parent ? parent->gameObject().GetComponent<UIRect>() : nullptr)
        page->size.y = -own->position.y + own->size.y + m_pageBottom;
}

void TasksShopSection::UpdateSectionNoAds(bool isPayer)
{
    if (Text* noAds = m_noAdsText.Get())
        noAds->gameObject().SetActive(!isPayer);
}

void TasksShopSection::OnTimerTaskAdded(const std::string& /*key*/)
{
    Refresh();
}

void TasksShopSection::OnTimerTaskRemoved(const TaskPack& /*pack*/)
{
    Refresh();
}

void TasksShopSection::OnGemsChanged(int /*delta*/)
{
    Refresh();
}

void TasksShopSection::OnLevelUp(const Level& /*level*/)
{
    Refresh();
}

} // namespace bv
