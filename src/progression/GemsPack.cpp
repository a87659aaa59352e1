#include "progression/GemsPack.h"

#include "progression/RecordJson.h"

namespace bv
{

GemsPack GemsPack::FromJson(const Json& json)
{
    return record::FromFields<GemsPack>(json);
}

Json GemsPack::ToJson() const
{
    return record::ToFields(*this);
}

} // namespace bv
