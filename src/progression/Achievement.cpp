/*
 * Builds an achievement's display name around a stage's threshold and passes its JSON conversion
 * on to the shared record helpers.
 */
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

std::string Achievement::GetStageNameTranslate(int stage) const
{
    // Tested before the cast to size_t, since a negative stage would turn into a huge index.
    if (stage < 0 || stage >= static_cast<int>(achValues.size()))
        return GetGeneratedNameTranslate();
    return text::PluralOf(nameKey, achValues[static_cast<size_t>(stage)]);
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
