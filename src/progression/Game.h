#pragma once
// One game of the collection as the configuration describes it ("Games").
#include "engine/JsonFwd.h"
#include "progression/FieldBounds.h"

#include <string>
#include <string_view>
#include <vector>

namespace bv
{

struct Game
{
    int id = 0;       // GameName value; also the build index of the game's scene
    std::string name; // GameName member name; key into "Features", "Achievements", "Tasks"
    std::string iconKey;
    int lvlReq = 0; // player level from which it can be bought; 0: owned from the start
    std::string helpKey;
    std::string shopDescriptionKey;
    std::string nameKey;
    int drawingScore = 0;        // points for placing a figure
    std::vector<int> rowsScores; // the first element is the points per cleared row
    int expPerAction = 0;        // experience per row cleared
    int goldCellPoints = 0;      // points of a gold cell
    int taskId = 0;              // id of the game's bonus task in "GameTask"

    /// What a configuration may hold (BalanceCheck).
    static constexpr FieldBound kBounds[] = {
        {"id", 1, bounds::kId},
        {"lvlReq", 0, bounds::kLevel},
        {"drawingScore", 0, bounds::kPoints},
        {"rowsScores", 0, bounds::kPoints},
        {"expPerAction", 0, bounds::kExperience},
        {"goldCellPoints", 0, bounds::kPoints},
        {"taskId", 0, bounds::kId},
    };

    /// Games with ids from this value on are announced, not playable.
    static constexpr int kFirstUnavailableId = 7;

    [[nodiscard]] bool IsPlayable() const { return id > 0 && id < kFirstUnavailableId; }
    /// Points per cleared row: the first entry of rowsScores, 0 without one.
    [[nodiscard]] int RowScore() const { return rowsScores.empty() ? 0 : rowsScores.front(); }
    /// The GameName member name of a playable id ("Korvid" … "Murrel"); empty otherwise.
    [[nodiscard]] static std::string_view MemberNameOf(int id);
    /// Text key of the short description: the lower-cased name plus "_short_desc".
    [[nodiscard]] std::string ShortDescriptionKey() const;

    template <class Self, class Visit> static void Fields(Self& self, Visit&& visit)
    {
        visit("id", self.id);
        visit("name", self.name);
        visit("iconKey", self.iconKey);
        visit("lvlReq", self.lvlReq);
        visit("helpKey", self.helpKey);
        visit("shopDescriptionKey", self.shopDescriptionKey);
        visit("nameKey", self.nameKey);
        visit("drawingScore", self.drawingScore);
        visit("rowsScores", self.rowsScores);
        visit("expPerAction", self.expPerAction);
        visit("goldCellPoints", self.goldCellPoints);
        visit("taskId", self.taskId);
    }
    /// Throws RecordError when a member has the wrong kind.
    /// The game's name, shop description, short description and help in the player's
    /// language.
    [[nodiscard]] std::string GetNameTranslate() const;
    [[nodiscard]] std::string GetDescriptionTranslate() const;
    [[nodiscard]] std::string GetShortDescriptionTranslate() const;
    [[nodiscard]] std::string GetHelpTranslate() const;
    [[nodiscard]] static Game FromJson(const Json& json);
    [[nodiscard]] Json ToJson() const;
};

} // namespace bv
