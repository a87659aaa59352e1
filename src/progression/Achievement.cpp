#include "progression/Achievement.h"

#include "progression/RecordJson.h"

namespace bv
{

Achievement Achievement::FromJson(const Json& json)
{
    return record::FromFields<Achievement>(json);
}

Json Achievement::ToJson() const
{
    return record::ToFields(*this);
}

} // namespace bv
