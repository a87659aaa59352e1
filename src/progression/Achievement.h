#pragma once
// One achievement of one game ("Achievements" → game name → list). The counting object
// made from typeID is bound by the achievements code once the record is complete.
#include "engine/JsonFwd.h"
#include "progression/FieldBounds.h"

#include <string>
#include <vector>

namespace bv
{

struct Achievement
{
    int id = 0;
    std::string nameKey; // its text has a placeholder for the current threshold
    int gameID = 0;
    std::vector<int> achValues; // ascending thresholds of the stages
    std::vector<int> awardGems; // gems of each stage, as many as achValues
    int typeID = 0;             // kind of counting, 1..8

    /// What a configuration may hold (BalanceCheck); achValues ascend and awardGems has as
    /// many elements.
    static constexpr FieldBound kBounds[] = {
        {"id", 0, bounds::kId},
        {"gameID", 1, bounds::kId},
        {"achValues", 0, bounds::kCurrency},
        {"awardGems", 0, bounds::kCurrency},
        {"typeID", 1, 8},
    };

    template <class Self, class Visit> static void Fields(Self& self, Visit&& visit)
    {
        visit("id", self.id);
        visit("nameKey", self.nameKey);
        visit("gameID", self.gameID);
        visit("achValues", self.achValues);
        visit("awardGems", self.awardGems);
        visit("typeID", self.typeID);
    }
    /// The plural form of the name with the current stage's target in it.
    [[nodiscard]] std::string GetGeneratedNameTranslate() const;
    /// The same with the target of stage `stage` (from 0) in it; the current stage's for a
    /// stage the achievement does not have.
    [[nodiscard]] std::string GetStageNameTranslate(int stage) const;
    [[nodiscard]] static Achievement FromJson(const Json& json);
    [[nodiscard]] Json ToJson() const;
};

} // namespace bv
