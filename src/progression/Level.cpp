/*
 * Answers what reaching a level brings by searching the shared Balance dictionaries on every call,
 * and converts levels to and from JSON through their field list.
 */
#include "progression/Level.h"

#include "engine/Log.h"
#include "progression/Balance.h"
#include "progression/RecordJson.h"

namespace bv
{

const TaskPack* Level::GetAwardTasksPack() const
{
    const TaskPack* pack = Balance::Instance().TaskPackDictionary.Find(awardPackName);
    if (!pack)
    {
        Log::Info("Error! Level {} doesn't have Pack: {}", levelValue, awardPackName);
    }
    return pack;
}

std::vector<const Game*> Level::GetNewGamesOnLevel() const
{
    std::vector<const Game*> games;
    for (const auto& [key, game] : Balance::Instance().GamesDictionary)
    {
        if (game.lvlReq == levelValue)
        {
            // Points at the entry inside Balance, so it lasts only while that dictionary is left
            // unchanged.
            games.push_back(&game);
        }
    }
    return games;
}

Level Level::FromJson(const Json& json)
{
    return record::FromFields<Level>(json);
}

Json Level::ToJson() const
{
    return record::ToFields(*this);
}

} // namespace bv
