#pragma once
// One upgrade of one game ("Features" → game name → feature name). The configuration
// fields come first; the rest answers what the games and the menus ask of a feature.
#include "engine/JsonFwd.h"
#include "progression/FieldBounds.h"
#include "progression/GamePrice.h"
#include "progression/OrderedDictionary.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bv
{

struct Game;
class Sprite;

struct Feature
{
    std::string nameKey; // its text has a placeholder for the next level's value
    std::string descriptionKey;
    int tier = 0; // FeatureTier: which Tier of the game's GamePrice prices it
    int id = 0;   // unique within its game
    int gameID = 0;
    int parentID = 0;                        // feature that must be opened first; 0 for none
    std::optional<std::vector<int>> taskIDs; // task handed out after buying each level
    std::optional<std::vector<int>> values;  // value of each level; absent: simply on or off
    std::string resourceKey;                 // icon "features/feature_icon_{resourceKey}"

    /// What a configuration may hold (BalanceCheck); parentID names a feature of the same
    /// game, and following parents never comes back to a feature.
    static constexpr FieldBound kBounds[] = {
        {"tier", 1, 4},
        {"id", 1, bounds::kId},
        {"gameID", 1, bounds::kId},
        {"parentID", 0, bounds::kId},
        {"taskIDs", 0, bounds::kId},
        {"values", 0, bounds::kTarget},
    };

    /// The stored level, capped at the number of values when values are present.
    [[nodiscard]] int CurrentLevel() const;
    void SetLevel(int level);
    [[nodiscard]] bool IsOpen() const { return CurrentLevel() > 0; }
    [[nodiscard]] bool IsLastLevel() const;
    /// Value of the current level; 0 when closed or without values.
    [[nodiscard]] int CurrentValue() const;
    /// Value the next purchase gives (the last value once at the top); 0 without values.
    [[nodiscard]] int NextValue() const;
    /// Gold the next level costs; 0 at the last level.
    [[nodiscard]] int CurrentPrice() const;
    /// The price tier, from the game's position in the player's collection. Fixed at the
    /// first call for the rest of the run.
    [[nodiscard]] const Tier& GetTierValues() const;
    /// The first playable game whose id is gameID, or null.
    [[nodiscard]] const Game* GetMyGame() const;
    /// Store key of the feature's level: "F" + gameID + id + "Lvl".
    [[nodiscard]] std::string LevelKey() const;

    /// The configuration members, in stored order.
    template <class Self, class Visit> static void Fields(Self& self, Visit&& visit)
    {
        visit("nameKey", self.nameKey);
        visit("descriptionKey", self.descriptionKey);
        visit("tier", self.tier);
        visit("id", self.id);
        visit("gameID", self.gameID);
        visit("parentID", self.parentID);
        visit("taskIDs", self.taskIDs);
        visit("values", self.values);
        visit("resourceKey", self.resourceKey);
    }
    /// Throws RecordError when a member has the wrong kind.
    /// The plural form of the name with the next level's value in it.
    [[nodiscard]] std::string GetGeneratedNameTranslate() const;
    [[nodiscard]] std::string GetDescriptionTranslate() const;
    /// The icon's path: "features/feature_icon_" + resourceKey while the feature is available,
    /// else "features/feature_icon_unknown".
    [[nodiscard]] std::string GetIconResourcePath() const;
    /// The icon at GetIconResourcePath, or "features/feature_icon_default" when there is none.
    [[nodiscard]] std::shared_ptr<Sprite> GetIconResource() const;
    /// "features/feature_icon_" + resourceKey: where a feature's own icon lies.
    [[nodiscard]] static std::string IconPath(std::string_view resourceKey);
    static constexpr const char* kUnknownIcon = "features/feature_icon_unknown";
    static constexpr const char* kDefaultIcon = "features/feature_icon_default";
    [[nodiscard]] static Feature FromJson(const Json& json);
    /// The configuration members only (the stored form adds the read-only values).
    [[nodiscard]] Json ToJson() const;

private:
    [[nodiscard]] int StoredLevel() const;

    int m_level = 0; // used while no level store is installed
    mutable std::optional<Tier> m_tier;
};

/// Feature name → feature of one game, in file order.
using FeatureDictionary = OrderedDictionary<Feature>;

} // namespace bv
