/*
 * Works out a feature's level, its values and the price of its next step, and finds its texts and
 * icon. The level comes from the run's level service, or from the object's own field when no
 * service is set. Values and prices build on the capped level from CurrentLevel, where 0 means not
 * yet bought and level n uses the n-th value.
 */
#include "progression/Feature.h"

#include "engine/Resources.h"
#include "foundation/RunState.h"
#include "progression/Balance.h"
#include "progression/FeatureRules.h"
#include "progression/RecordJson.h"
#include "progression/TextLookup.h"

#include <algorithm>
#include <utility>

namespace bv
{

// Game 2 and feature 3 give "F23Lvl". Reading and writing must share this key, or a stored level
// is not found again.
std::string Feature::LevelKey() const
{
    return "F" + std::to_string(gameID) + std::to_string(id) + "Lvl";
}

int Feature::StoredLevel() const
{
    const FeatureLevelsService& levels = RunState::Current().featureLevels;
    return levels.get ? levels.get(LevelKey()) : m_level;
}

void Feature::SetLevel(int level)
{
    const FeatureLevelsService& levels = RunState::Current().featureLevels;
    if (levels.set)
    {
        levels.set(level, LevelKey());
    }
    else
    {
        m_level = level;
    }
}

// Caps the stored level at the number of values: 7 stored with 5 values gives 5. A negative level
// passes through, so callers handle it.
int Feature::CurrentLevel() const
{
    const int level = StoredLevel();
    if (values)
    {
        return std::min(level, static_cast<int>(values->size()));
    }
    return level;
}

// Without a value list there is a single step, so any level above 0 is the last.
bool Feature::IsLastLevel() const
{
    if (values)
    {
        return CurrentLevel() >= static_cast<int>(values->size());
    }
    return CurrentLevel() > 0;
}

int Feature::CurrentValue() const
{
    const int level = CurrentLevel();
    if (!values || level <= 0)
    {
        return 0;
    }
    // Levels count from 1: level 2 of {10, 20, 30} gives 20.
    return (*values)[level - 1];
}

int Feature::NextValue() const
{
    if (!values || values->empty())
    {
        return 0;
    }
    const int level = std::max(CurrentLevel(), 0);
    if (level >= static_cast<int>(values->size()))
    {
        return values->back();
    }
    // The current level is also the index of the next value: level 2 of {10, 20, 30} gives 30, as
    // does level 3 through the branch above.
    return (*values)[level];
}

int Feature::CurrentPrice() const
{
    const int level = CurrentLevel();
    if (IsLastLevel() && level > 0)
    {
        return 0;
    }
    const Tier& tierValues = GetTierValues();
    if (!values || values->size() == 1)
    {
        return tierValues.singlePrice;
    }
    // Index 0 holds the price of level 1, so the current level picks the price of the next.
    const int index = std::max(level, 0);
    if (index >= static_cast<int>(tierValues.multiplePrices.size()))
    {
        throw ConfigurationError("feature \"" + nameKey + "\" of game " + std::to_string(gameID) +
                                 " has no price for level " + std::to_string(index + 1));
    }
    return tierValues.multiplePrices[index];
}

const Tier& Feature::GetTierValues() const
{
    // Looked up on first use and then kept, so the collection position of that moment sets the
    // prices.
    if (!m_tier)
    {
        const auto& positionOf = RunState::Current().featureLevels.collectionPosition;
        // Without a service, or with a position below 1, the prices of the first game apply.
        const int position = positionOf ? std::max(positionOf(gameID), 1) : 1;
        m_tier = Balance::Instance().GetGamePricesFor(position).GetTierBy(tier);
    }
    return *m_tier;
}

const Game* Feature::GetMyGame() const
{
    return Balance::Instance().FindGame(gameID);
}

std::string Feature::GetGeneratedNameTranslate() const
{
    // The plural follows the value the next step brings, not the current one.
    return text::PluralOf(nameKey, NextValue());
}

std::string Feature::GetDescriptionTranslate() const
{
    return text::Of(descriptionKey);
}

std::string Feature::GetIconResourcePath() const
{
    return FeatureRules::IsAvailabe(*this) ? IconPath(resourceKey) : kUnknownIcon;
}

std::string Feature::IconPath(std::string_view resourceKey)
{
    return "features/feature_icon_" + std::string(resourceKey);
}

std::shared_ptr<Sprite> Feature::GetIconResource() const
{
    // A missing icon file falls back to the default picture.
    if (std::shared_ptr<Sprite> icon = Resources::LoadSprite(GetIconResourcePath()))
        return icon;
    return Resources::LoadSprite(kDefaultIcon);
}

Feature Feature::FromJson(const Json& json)
{
    return record::FromFields<Feature>(json);
}

Json Feature::ToJson() const
{
    return record::ToFields(*this);
}

} // namespace bv
