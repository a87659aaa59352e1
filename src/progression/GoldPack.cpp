#include "progression/GoldPack.h"

#include "progression/RecordJson.h"

namespace bv
{

GoldPack GoldPack::FromJson(const Json& json)
{
    return record::FromFields<GoldPack>(json);
}

Json GoldPack::ToJson() const
{
    return record::ToFields(*this);
}

} // namespace bv
