#include "progression/Achievement.h"

#include "progression/AchievementRules.h"
#include "progression/RecordJson.h"
#include "progression/TextLookup.h"

namespace bv
{

std::string Achievement::GetGeneratedNameTranslate() const
{
    return text::PluralOf(nameKey, AchievementRules::GetCurrTaskValue(*this));
}

Achievement Achievement::FromJson(const Json& json)
{
    return record::FromFields<Achievement>(json);
}

Json Achievement::ToJson() const
{
    return record::ToFields(*this);
}

} // namespace bv
