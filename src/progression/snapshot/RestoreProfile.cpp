/*
 * Writes a snapshot into the store under the keys the profile reads, then has the profile load
 * itself again. The text form of RestoreUser parses everything before the first write, so an
 * unusable text leaves the store alone. Achievements and features are walked by the configuration
 * and records by the snapshot's own list, which decides what happens to entries missing on either
 * side.
 */
#include "progression/snapshot/RestoreProfile.h"

#include "engine/Log.h"
#include "foundation/ClampedMath.h"
#include "progression/AchievementRules.h"
#include "progression/Balance.h"
#include "progression/Record.h"
#include "progression/User.h"
#include "store/B64X.h"
#include "store/Data.h"
#include "store/DataJson.h"

#include <algorithm>

namespace bv
{

namespace
{

/// As the profile's own setters store them: clamped at 0, encoded.
void StoreEncoded(int value, const char* key)
{
    Data::SetString(B64X::EncodeFrom(std::max(value, 0)), key);
}

} // namespace

// AppVersion, OS and Events describe the upload and are not written back.
void RestoreProfile::Restore()
{
    Data::SetInt(map.ProfileVersion, User::kProfileVersionKey);
    Data::SetString(map.UserName, User::kNameKey);
    // XP, gold and gems are stored as encoded text, while level, slot count and profile version
    // are plain ints. Mixing the two forms would leave a value under its key in a form its reader
    // does not expect.
    StoreEncoded(map.XP, User::kExpKey);
    StoreEncoded(map.Gold, User::kGoldKey);
    StoreEncoded(map.Gems, User::kGemsKey);
    Data::SetInt(map.CurrLvl, User::kLevelKey);
    Data::SetObject(map.Games, User::kGamesKey);
    Data::SetObject(map.ActiveTasks, User::kTasksKey);
    Data::SetObject(map.TimerTasks, User::kTimerTasksKey);
    Data::SetInt(map.SlotsCount, User::kSlotsKey);
    RestoreAchievements();
    RestorFeatures();
    RestoreRecords();
    RestoreTutorials();
}

void RestoreProfile::RestoreAchievements()
{
    // Going through the configuration gives every known achievement a value, 0 when the snapshot
    // lacks it, and passes over snapshot entries the configuration does not know.
    for (const auto& [gameName, achievements] : Balance::Instance().AchievementsDictionary)
    {
        for (const Achievement& achievement : achievements)
        {
            const auto entry =
                std::find_if(map.AchievementsValues.begin(), map.AchievementsValues.end(),
                             [&](const ProfileMap::AchievementValue& value)
                             {
                                 // The snapshot holds doubles, so both ids are cut to int first.
                                 // If a pair occurs twice, the first entry counts.
                                 return TruncateToInt(value.gameID) == achievement.gameID &&
                                        TruncateToInt(value.achID) == achievement.id;
                             });
            const bool found = entry != map.AchievementsValues.end();
            AchievementRules::SetProgress(achievement, found ? TruncateToInt(entry->progress) : 0);
            AchievementRules::SetAwardedLvl(achievement,
                                            found ? TruncateToInt(entry->awardedLvl) : 0);
        }
    }
}

void RestoreProfile::RestorFeatures()
{
    // Collects the features the snapshot lists. Being listed is what counts, so one listed with
    // level 0 is still opened.
    Json opened = Json::array();
    for (auto& [gameName, features] : Balance::Instance().FullFeaturesDictionary)
    {
        for (auto& [featureName, feature] : features)
        {
            const auto entry = std::find_if(map.FeaturesValues.begin(), map.FeaturesValues.end(),
                                            [&](const ProfileMap::FeatureValue& value) {
                                                return value.gameID == feature.gameID &&
                                                       value.featureID == feature.id;
                                            });
            // Written to the store itself: the configuration's feature may not be bound to
            // the store yet while the profile is being replaced.
            Data::SetInt(entry != map.FeaturesValues.end() ? entry->lvl : 0, feature.LevelKey());
            if (entry != map.FeaturesValues.end())
                opened.push_back(User::FeatureToStoredJson(feature));
        }
    }
    // Written even when nothing was collected, so that an empty list replaces the features opened
    // before.
    Data::SetString(DumpJson(opened), User::kFeaturesKey);
}

void RestoreProfile::RestoreRecords()
{
    // Unlike the two methods above, a game without an entry keeps its stored record. Snapshots
    // built by FromUser carry an entry for each game id in its range.
    for (const ProfileMap::RecordValue& value : map.RecordsValues)
    {
        // Ids outside 1 to 6, such as 0 or 7, are skipped without failing the restore.
        if (value.gameID < 1 || value.gameID > 6)
            continue;
        Record(value.gameID).SetRecordValue(value.value);
    }
}

void RestoreProfile::RestoreUser(const ProfileMap& snapshot)
{
    RestoreProfile(snapshot).Restore();
    // Must follow the writes: the profile would otherwise go on with the values it read before
    // them.
    User::ForcedInit();
}

bool RestoreProfile::RestoreUser(std::string_view snapshotText)
{
    std::string error;
    // The whole text is checked here, before anything is stored.
    const std::optional<ProfileMap> snapshot = ProfileMap::FromText(snapshotText, &error);
    if (!snapshot)
    {
        Log::Info("Restore profile: the snapshot is unusable ({}); nothing was changed", error);
        return false;
    }
    RestoreUser(*snapshot);
    return true;
}

} // namespace bv
