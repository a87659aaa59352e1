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

std::vector<TaskPack> TaskPacksOf(const std::vector<std::string>& keys)
{
    const Balance& balance = Balance::Instance();
    std::vector<TaskPack> packs;
    for (const std::string& key : keys)
        if (const TaskPack* pack = balance.TaskPackDictionary.Find(key))
            packs.push_back(*pack);
    return packs;
}

int HowManyTaskPacksAvailable(const std::vector<TaskPack>& packs)
{
    const int gems = User::Gems();
    const int level = User::Instance().CurrentLevel().levelValue;
    int count = 0;
    for (const TaskPack& pack : packs)
        count += pack.lvlRequired <= level && pack.price <= gems ? 1 : 0;
    return count;
}

} // namespace bv
