#include "progression/Game.h"

#include "progression/RecordJson.h"

#include <cctype>

namespace bv
{

namespace
{

constexpr std::string_view kMemberNames[] = {"Korvid",  "Zibba",  "Dravik",
                                             "Lantoro", "Ostrel", "Murrel"};

} // namespace

std::string_view Game::MemberNameOf(int id)
{
    if (id < 1 || id >= kFirstUnavailableId)
    {
        return {};
    }
    return kMemberNames[id - 1];
}

std::string Game::ShortDescriptionKey() const
{
    std::string key = name;
    for (char& c : key)
    {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return key + "_short_desc";
}

Game Game::FromJson(const Json& json)
{
    Game game;
    record::Read(json, "id", game.id);
    record::Read(json, "name", game.name);
    record::Read(json, "iconKey", game.iconKey);
    record::Read(json, "lvlReq", game.lvlReq);
    record::Read(json, "helpKey", game.helpKey);
    record::Read(json, "shopDescriptionKey", game.shopDescriptionKey);
    record::Read(json, "nameKey", game.nameKey);
    record::Read(json, "drawingScore", game.drawingScore);
    record::Read(json, "rowsScores", game.rowsScores);
    record::Read(json, "expPerAction", game.expPerAction);
    record::Read(json, "goldCellPoints", game.goldCellPoints);
    record::Read(json, "taskId", game.taskId);
    return game;
}

Json Game::ToJson() const
{
    Json json = Json::object();
    record::Write(json, "id", id);
    record::Write(json, "name", name);
    record::Write(json, "iconKey", iconKey);
    record::Write(json, "lvlReq", lvlReq);
    record::Write(json, "helpKey", helpKey);
    record::Write(json, "shopDescriptionKey", shopDescriptionKey);
    record::Write(json, "nameKey", nameKey);
    record::Write(json, "drawingScore", drawingScore);
    record::Write(json, "rowsScores", rowsScores);
    record::Write(json, "expPerAction", expPerAction);
    record::Write(json, "goldCellPoints", goldCellPoints);
    record::Write(json, "taskId", taskId);
    return json;
}

} // namespace bv
