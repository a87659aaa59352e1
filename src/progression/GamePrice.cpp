/*
 * Converts price records to and from JSON and selects a feature's price tier by number.
 */
#include "progression/GamePrice.h"

#include "progression/RecordJson.h"

namespace bv
{

Tier Tier::FromJson(const Json& json)
{
    return record::FromFields<Tier>(json);
}

Json Tier::ToJson() const
{
    return record::ToFields(*this);
}

const Tier& GamePrice::GetTierBy(int tier) const
{
    // The result refers to a member of this GamePrice, so it is valid only as long as this object.
    switch (tier)
    {
    case 2:
        return Tier_2;
    case 3:
        return Tier_3;
    case 4:
        return Tier_4;
    default:
        return Tier_1;
    }
}

GamePrice GamePrice::FromJson(const Json& json)
{
    return record::FromFields<GamePrice>(json);
}

Json GamePrice::ToJson() const
{
    return record::ToFields(*this);
}

} // namespace bv
