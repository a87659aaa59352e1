#include "progression/Feature.h"

#include "progression/Balance.h"
#include "progression/RecordJson.h"

#include <algorithm>
#include <utility>

namespace bv
{

namespace
{

Feature::LevelStore s_levelStore;
std::function<int(int)> s_positionOf;

} // namespace

void Feature::SetLevelStore(LevelStore store)
{
    s_levelStore = std::move(store);
}

void Feature::SetCollectionPosition(std::function<int(int gameId)> positionOf)
{
    s_positionOf = std::move(positionOf);
}

std::string Feature::LevelKey() const
{
    return "F" + std::to_string(gameID) + std::to_string(id) + "Lvl";
}

int Feature::StoredLevel() const
{
    return s_levelStore.get ? s_levelStore.get(LevelKey()) : m_level;
}

void Feature::SetLevel(int level)
{
    if (s_levelStore.set)
    {
        s_levelStore.set(level, LevelKey());
    }
    else
    {
        m_level = level;
    }
}

int Feature::CurrentLevel() const
{
    const int level = StoredLevel();
    if (values)
    {
        return std::min(level, static_cast<int>(values->size()));
    }
    return level;
}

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
    if (!m_tier)
    {
        const int position = s_positionOf ? std::max(s_positionOf(gameID), 1) : 1;
        m_tier = Balance::Instance().GetGamePricesFor(position).GetTierBy(tier);
    }
    return *m_tier;
}

const Game* Feature::GetMyGame() const
{
    return Balance::Instance().FindGame(gameID);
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
