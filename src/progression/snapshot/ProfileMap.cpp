/*
 * Gathers the player's progress into one snapshot and converts it to and from JSON. For an upload,
 * FromUser copies the values out of the profile, the balance configuration and the event journal,
 * and ToJson writes them under fixed names. On the way back, FromText parses and FromJson reads
 * every member through small typed readers that throw SnapshotError on a missing or wrong one.
 * FromJson turns such a throw into an empty result with a reason, so a half-read snapshot never
 * reaches a caller.
 */
#include "progression/snapshot/ProfileMap.h"

#include "engine/Device.h"
#include "foundation/GameName.h"
#include "progression/AchievementRules.h"
#include "progression/Balance.h"
#include "progression/RecordJson.h"
#include "progression/User.h"
#include "progression/snapshot/ProfileEventsMonitor.h"
#include "store/Data.h"
#include "store/DataJson.h"

#include <fmt/format.h>

#include <stdexcept>

namespace bv
{

namespace
{

/// A snapshot member that is missing or of another kind.
class SnapshotError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The lookup behind all the typed readers below. The result refers into `object`, which must
// outlive it; the kind of the value is left for the caller to check.
const Json& Member(const Json& object, std::string_view key)
{
    // Checked first so that an entry such as a bare number is reported as the wrong kind of value,
    // not as a missing member.
    if (!object.is_object())
        throw SnapshotError("an entry is not a JSON object");
    const auto it = object.find(key);
    if (it == object.end())
        throw SnapshotError(fmt::format("member \"{}\" is missing", key));
    return *it;
}

int IntMember(const Json& object, std::string_view key)
{
    const Json& value = Member(object, key);
    // A number past the int is refused, not wrapped round into a negative amount.
    if (!record::FitsIn<int>(value))
        throw SnapshotError(fmt::format("member \"{}\" is not an int", key));
    return value.get<int>();
}

// Takes whole and fractional numbers alike, so 3 and 3.0 both read as 3.0; a number written as
// text is refused.
double NumberMember(const Json& object, std::string_view key)
{
    const Json& value = Member(object, key);
    if (!value.is_number())
        throw SnapshotError(fmt::format("member \"{}\" is not a number", key));
    return value.get<double>();
}

std::string TextMember(const Json& object, std::string_view key)
{
    const Json& value = Member(object, key);
    if (!value.is_string())
        throw SnapshotError(fmt::format("member \"{}\" is not a text", key));
    return value.get<std::string>();
}

// Hands back a reference into the document, not a copy. An empty list passes; a null does not.
const Json& ArrayMember(const Json& object, std::string_view key)
{
    const Json& value = Member(object, key);
    if (!value.is_array())
        throw SnapshotError(fmt::format("member \"{}\" is not a list", key));
    return value;
}

/// Each element of a list member read by `read`; the element's failure names the list.
template <class T, class Read>
std::vector<T> ListMember(const Json& object, std::string_view key, Read read)
{
    std::vector<T> list;
    for (const Json& element : ArrayMember(object, key))
    {
        // One bad element fails the whole list, since skipping it would restore less than was
        // saved. The wrapped reason reads, for example: an entry of "RecordsValues": member
        // "value" is missing.
        try
        {
            list.push_back(read(element));
        }
        catch (const std::exception& e)
        {
            throw SnapshotError(fmt::format("an entry of \"{}\": {}", key, e.what()));
        }
    }
    return list;
}

} // namespace

// --- Building -----------------------------------------------------------------------------

ProfileMap ProfileMap::FromUser(User& user)
{
    ProfileMap map;
    map.AppVersion = Device::AppVersion();
    map.OS = Device::OperatingSystem();
    map.ProfileVersion = User::ProfileVersion();
    map.UserName = User::UserName();
    map.CurrLvl = user.CurrentLevel().levelValue;
    map.XP = User::Experience();
    map.Gold = User::Gold();
    map.Gems = User::Gems();
    map.SlotsCount = User::PurchasedSlotsCount();
    map.Games = User::ActiveGames();
    map.ActiveTasks = user.ActiveTasks();
    map.TimerTasks = user.TimersTasks();

    // Walks the ids by number, so the enumerators from Korvid to Murrel must stay consecutive.
    // Games the player does not have are included too.
    for (int id = static_cast<int>(GameName::Korvid); id <= static_cast<int>(GameName::Murrel);
         ++id)
    {
        // Without a record object in the profile, a temporary Record for the id supplies the
        // value, so each id in the range gets exactly one entry.
        const Record* record = user.GetRecordByGameId(id);
        map.RecordsValues.push_back(
            {id, record ? record->RecordValue() : Record(id).RecordValue()});
    }

    const BalanceRecords& balance = Balance::Instance();
    // Needs map.Games filled above. Only achievements of the active games are written;
    // RestoreAchievements sets those it does not find in the snapshot to 0.
    for (const Game& game : map.Games)
    {
        const std::vector<Achievement>* achievements =
            balance.AchievementsDictionary.Find(game.name);
        // A game with no configured achievements adds nothing and is not an error.
        if (achievements == nullptr)
            continue;
        for (const Achievement& achievement : *achievements)
        {
            // Ids survive the trip through double exactly: 3 goes out as 3.0, and RestoreProfile
            // truncates it back to 3 before comparing.
            map.AchievementsValues.push_back({
                .gameID = static_cast<double>(achievement.gameID),
                .achID = static_cast<double>(achievement.id),
                .progress = static_cast<double>(AchievementRules::GetProgress(achievement)),
                .awardedLvl = static_cast<double>(AchievementRules::GetAwardedLvl(achievement)),
            });
        }
    }

    // A feature that was not bought gets no entry, and that absence is what RestorFeatures reads
    // as level 0 and not opened.
    for (const Feature& feature : user.PurchasedFeratures())
        map.FeaturesValues.push_back({feature.gameID, feature.id, feature.CurrentLevel()});

    // Copies the journal, so events added after this point do not appear in this snapshot.
    map.Events = ProfileEventsMonitor::Events();
    return map;
}

std::string ProfileMap::GetProfileDataString()
{
    // Builds a new snapshot on every call; nothing is kept between calls.
    return FromUser(User::Instance()).ToText();
}

std::vector<uint8_t> ProfileMap::GetProfileDataBytes()
{
    const std::string text = GetProfileDataString();
    // Exactly the characters of the text, with no terminating zero.
    return std::vector<uint8_t>(text.begin(), text.end());
}

// --- JSON ---------------------------------------------------------------------------------

Json ProfileMap::ToJson() const
{
    // The assignments follow the declaration order of the struct. FromJson requires every name
    // written here, so adding or renaming a member means changing both, and texts saved earlier
    // without the new name are then refused.
    Json json = Json::object();
    json["AppVersion"] = AppVersion;
    json["OS"] = OS;
    json["ProfileVersion"] = ProfileVersion;
    json["UserName"] = UserName;
    json["CurrLvl"] = CurrLvl;
    json["XP"] = XP;
    json["Gold"] = Gold;
    json["Gems"] = Gems;
    json["SlotsCount"] = SlotsCount;
    // The lists as the store holds them, so that a restore writes back the same text.
    json["Games"] = detail::ToDataJson(Games);
    json["ActiveTasks"] = detail::ToDataJson(ActiveTasks);
    // Starts as an explicit array so that an empty list is written as [] and not as null, which
    // ArrayMember would refuse. The same holds for the lists below.
    Json records = Json::array();
    for (const RecordValue& record : RecordsValues)
        records.push_back({{"gameID", record.gameID}, {"value", record.value}});
    json["RecordsValues"] = std::move(records);
    Json achievements = Json::array();
    for (const AchievementValue& a : AchievementsValues)
        achievements.push_back({{"gameID", a.gameID},
                                {"achID", a.achID},
                                {"progress", a.progress},
                                {"awardedLvl", a.awardedLvl}});
    json["AchievementsValues"] = std::move(achievements);
    Json features = Json::array();
    for (const FeatureValue& f : FeaturesValues)
        features.push_back({{"gameID", f.gameID}, {"featureID", f.featureID}, {"lvl", f.lvl}});
    json["FeaturesValues"] = std::move(features);
    json["TimerTasks"] = detail::ToDataJson(TimerTasks);
    // A value of any other kind is replaced by an empty list, because FromJson accepts nothing but
    // a list here.
    json["tutorials"] = tutorials.is_array() ? tutorials : Json::array();
    Json events = Json::array();
    for (const ProfileEvent& event : Events)
        events.push_back(event.ToJson());
    json["Events"] = std::move(events);
    return json;
}

// Fills a local map and returns it only once every member has been read. Members it does not know
// are ignored, and `error` is left untouched on success.
std::optional<ProfileMap> ProfileMap::FromJson(const Json& json, std::string* error)
{
    try
    {
        // Tested before any member is read so that the reason speaks of the snapshot as a whole;
        // Member would call it an entry.
        if (!json.is_object())
            throw SnapshotError("the snapshot is not a JSON object");
        ProfileMap map;
        map.AppVersion = TextMember(json, "AppVersion");
        map.OS = TextMember(json, "OS");
        map.ProfileVersion = IntMember(json, "ProfileVersion");
        map.UserName = TextMember(json, "UserName");
        map.CurrLvl = IntMember(json, "CurrLvl");
        map.XP = IntMember(json, "XP");
        map.Gold = IntMember(json, "Gold");
        map.Gems = IntMember(json, "Gems");
        map.SlotsCount = IntMember(json, "SlotsCount");
        // Games, tasks and timer tasks go through the store's own reader, the counterpart of
        // ToDataJson in ToJson. Any standard exception it throws is wrapped by ListMember.
        map.Games = ListMember<Game>(json, "Games",
                                     [](const Json& e) { return detail::FromDataJson<Game>(e); });
        map.ActiveTasks = ListMember<Task>(
            json, "ActiveTasks", [](const Json& e) { return detail::FromDataJson<Task>(e); });
        map.RecordsValues = ListMember<RecordValue>(
            json, "RecordsValues",
            [](const Json& e) {
                return RecordValue{IntMember(e, "gameID"), IntMember(e, "value")};
            });
        map.AchievementsValues = ListMember<AchievementValue>(
            json, "AchievementsValues",
            [](const Json& e)
            {
                return AchievementValue{NumberMember(e, "gameID"), NumberMember(e, "achID"),
                                        NumberMember(e, "progress"), NumberMember(e, "awardedLvl")};
            });
        map.FeaturesValues = ListMember<FeatureValue>(
            json, "FeaturesValues",
            [](const Json& e) {
                return FeatureValue{IntMember(e, "gameID"), IntMember(e, "featureID"),
                                    IntMember(e, "lvl")};
            });
        map.TimerTasks = ListMember<std::string>(
            json, "TimerTasks", [](const Json& e) { return detail::FromDataJson<std::string>(e); });
        // Only the kind is checked; the elements are taken over as they are.
        map.tutorials = ArrayMember(json, "tutorials");
        map.Events = ListMember<ProfileEvent>(
            json, "Events",
            [](const Json& e)
            {
                // ProfileEvent reports failure by an empty optional, while ListMember expects a
                // throw, so the one is turned into the other here.
                std::optional<ProfileEvent> event = ProfileEvent::FromJson(e);
                if (!event)
                    throw SnapshotError("an event lacks \"num\", \"name\", \"val\" or \"time\"");
                return *event;
            });
        return map;
    }
    catch (const std::exception& e)
    {
        // Callers that do not need the reason may pass null.
        if (error)
            *error = e.what();
        return std::nullopt;
    }
}

std::optional<ProfileMap> ProfileMap::FromText(std::string_view text, std::string* error)
{
    // Text that does not parse is told apart from valid JSON with the wrong content, whose reason
    // comes from FromJson.
    std::optional<Json> json = ParseJson(text);
    if (!json)
    {
        if (error)
            *error = "not valid JSON";
        return std::nullopt;
    }
    return FromJson(*json, error);
}

} // namespace bv
