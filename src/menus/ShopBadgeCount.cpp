/*
 * Switches a badge on or off with its number, and counts the affordable task packs. The count sees
 * just the copies in m_tasksItems, so InitTaskPacks has to fill them first.
 */
#include "menus/ShopBadgeCount.h"

#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"
#include "foundation/TextExtensions.h"
#include "progression/Balance.h"
#include "progression/User.h"

namespace bv
{

void ShopBadgeCount::ShowCount(int count)
{
    m_count = count;
    if (GameObject* label = m_label.Get())
        label->SetActive(m_count > 0);
    if (Text* text = m_counterText.Get(); text && m_count > 0)
        TextExtensions::SetText(*text, m_count);
}

std::vector<std::string> ShopTaskPackKeys()
{
    return {"WoodenPack", "SilverPack", "GiantPack", "Gold", "Platinum", "Diamond"};
}

void ShopTaskPacksCount::InitTaskPacks()
{
    const Balance& balance = Balance::Instance();
    m_tasksItems.clear();
    for (const std::string& key : m_taskPackKeys)
        if (const TaskPack* pack = balance.TaskPackDictionary.Find(key))
            m_tasksItems.push_back(*pack);
}

int ShopTaskPacksCount::HowManyTaskPacksAvailable() const
{
    const int gems = User::Gems();
    const int level = User::Instance().CurrentLevel().levelValue;
    int count = 0;
    // Each pack is checked against the full gems, not against what another would leave: with 100
    // gems, packs priced 60 and 80 count as two.
    for (const TaskPack& pack : m_tasksItems)
        count += pack.lvlRequired <= level && pack.price <= gems ? 1 : 0;
    return count;
}

} // namespace bv
