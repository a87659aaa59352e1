#include "progression/Level.h"

#include "progression/RecordJson.h"

namespace bv
{

Level Level::FromJson(const Json& json)
{
    return record::FromFields<Level>(json);
}

Json Level::ToJson() const
{
    return record::ToFields(*this);
}

} // namespace bv
