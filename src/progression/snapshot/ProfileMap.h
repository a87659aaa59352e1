#pragma once
// The profile snapshot: the player's whole progress as one JSON document, uploaded to the
// profile service and written back by RestoreProfile. Members are written in the order
// below, each under its own name.
#include "engine/Json.h"
#include "progression/Game.h"
#include "progression/Task.h"
#include "progression/snapshot/ProfileEvent.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bv
{

class User;

struct ProfileMap
{
    struct RecordValue
    {
        int gameID = 0;
        int value = 0;
    };
    /// Held as floating-point numbers, as the service has always received them.
    struct AchievementValue
    {
        double gameID = 0.0;
        double achID = 0.0;
        double progress = 0.0;
        double awardedLvl = 0.0;
    };
    struct FeatureValue
    {
        int gameID = 0;
        int featureID = 0;
        int lvl = 0;
    };

    std::string AppVersion;
    std::string OS;
    int ProfileVersion = 0;
    std::string UserName;
    int CurrLvl = 0;
    int XP = 0;
    int Gold = 0;
    int Gems = 0;
    int SlotsCount = 0;
    std::vector<Game> Games;
    std::vector<Task> ActiveTasks;
    std::vector<RecordValue> RecordsValues;
    std::vector<AchievementValue> AchievementsValues;
    std::vector<FeatureValue> FeaturesValues;
    std::vector<std::string> TimerTasks;
    Json tutorials = Json::array(); // always empty
    std::vector<ProfileEvent> Events;

    /// The snapshot of the profile as it is now, with the events journal's unsent events.
    [[nodiscard]] static ProfileMap FromUser(User& user);

    [[nodiscard]] Json ToJson() const;
    [[nodiscard]] std::string ToText() const { return DumpJson(ToJson()); }
    /// None (with the reason in `error`) when a member is missing or of another kind, also
    /// inside the lists' entries.
    [[nodiscard]] static std::optional<ProfileMap> FromJson(const Json& json,
                                                            std::string* error = nullptr);
    [[nodiscard]] static std::optional<ProfileMap> FromText(std::string_view text,
                                                            std::string* error = nullptr);

    /// The current profile's snapshot as JSON text / its UTF-8 bytes (the upload's body).
    [[nodiscard]] static std::string GetProfileDataString();
    [[nodiscard]] static std::vector<uint8_t> GetProfileDataBytes();
};

} // namespace bv
