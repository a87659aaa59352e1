#include "progression/GamePrice.h"

#include "progression/RecordJson.h"

namespace bv
{

namespace
{

void ReadTier(const Json& json, std::string_view key, Tier& tier)
{
    const auto it = json.find(key);
    if (it != json.end())
    {
        tier = Tier::FromJson(*it);
    }
}

} // namespace

Tier Tier::FromJson(const Json& json)
{
    Tier tier;
    record::Read(json, "levelRequired", tier.levelRequired);
    record::Read(json, "singlePrice", tier.singlePrice);
    record::Read(json, "multiplePrices", tier.multiplePrices);
    return tier;
}

Json Tier::ToJson() const
{
    Json json = Json::object();
    record::Write(json, "levelRequired", levelRequired);
    record::Write(json, "singlePrice", singlePrice);
    record::Write(json, "multiplePrices", multiplePrices);
    return json;
}

const Tier& GamePrice::GetTierBy(int tier) const
{
    switch (tier)
    {
    case 2:
        return Tier_2;
    case 3:
        return Tier_3;
    case 4:
        return Tier_4;
    default:
        return Tier_1;
    }
}

GamePrice GamePrice::FromJson(const Json& json)
{
    GamePrice prices;
    record::Read(json, "price", prices.price);
    ReadTier(json, "Tier_1", prices.Tier_1);
    ReadTier(json, "Tier_2", prices.Tier_2);
    ReadTier(json, "Tier_3", prices.Tier_3);
    ReadTier(json, "Tier_4", prices.Tier_4);
    return prices;
}

Json GamePrice::ToJson() const
{
    Json json = Json::object();
    record::Write(json, "price", price);
    json["Tier_1"] = Tier_1.ToJson();
    json["Tier_2"] = Tier_2.ToJson();
    json["Tier_3"] = Tier_3.ToJson();
    json["Tier_4"] = Tier_4.ToJson();
    return json;
}

} // namespace bv
