/*
 * Answers a pack's per-level drop chance and translated name and turns the record into JSON and
 * back. Both conversions hand the whole record to the shared record helpers, so no field is named
 * here.
 */
#include "progression/TaskPack.h"

#include "progression/RecordJson.h"
#include "progression/TextLookup.h"

namespace bv
{

int TaskPack::DropChanceFor(int taskLevel) const
{
    switch (taskLevel)
    {
    case 1:
        return dropChanceTaskLvl_1;
    case 2:
        return dropChanceTaskLvl_2;
    case 3:
        return dropChanceTaskLvl_3;
    case 4:
        return dropChanceTaskLvl_4;
    case 5:
        return dropChanceTaskLvl_5;
    default:
        return 0;
    }
}

std::string TaskPack::GetNameTranslate() const
{
    return text::Of(nameKey);
}

TaskPack TaskPack::FromJson(const Json& json)
{
    return record::FromFields<TaskPack>(json);
}

Json TaskPack::ToJson() const
{
    return record::ToFields(*this);
}

} // namespace bv
