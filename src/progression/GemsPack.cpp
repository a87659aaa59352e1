/*
 * Converts a gem pack to and from its JSON record and looks up its displayed name through nameKey.
 */
#include "progression/GemsPack.h"

#include "progression/RecordJson.h"
#include "progression/TextLookup.h"

namespace bv
{

std::string GemsPack::GetNameTranslate() const
{
    return text::Of(nameKey);
}

GemsPack GemsPack::FromJson(const Json& json)
{
    return record::FromFields<GemsPack>(json);
}

Json GemsPack::ToJson() const
{
    return record::ToFields(*this);
}

} // namespace bv
