/*
 * Converts a gold pack to and from its JSON record and looks up its displayed name through
 * nameKey.
 */
#include "progression/GoldPack.h"

#include "progression/RecordJson.h"
#include "progression/TextLookup.h"

namespace bv
{

std::string GoldPack::GetNameTranslate() const
{
    return text::Of(nameKey);
}

GoldPack GoldPack::FromJson(const Json& json)
{
    return record::FromFields<GoldPack>(json);
}

Json GoldPack::ToJson() const
{
    return record::ToFields(*this);
}

} // namespace bv
