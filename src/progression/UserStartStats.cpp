/*
 * Converts start values to and from JSON through the Fields list, which both directions share.
 */
#include "progression/UserStartStats.h"

#include "progression/RecordJson.h"

namespace bv
{

UserStartStats UserStartStats::FromJson(const Json& json)
{
    return record::FromFields<UserStartStats>(json);
}

Json UserStartStats::ToJson() const
{
    return record::ToFields(*this);
}

} // namespace bv
