#pragma once
// The pictures that depend on a game, a task pack or a feature, found by their resource path
// under the content folder. Each Get... loads the picture at its path (once; Resources keeps
// it) and gives none when neither the path nor its fallback names a readable picture.
#include "engine/Resources.h"
#include "progression/Feature.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace bv
{

class AudioClip;
class Font;
class Sprite;

class ResourcesLoader
{
public:
    [[nodiscard]] static std::shared_ptr<Sprite> GetTaskBackgroundSprite(int gameID);
    [[nodiscard]] static std::shared_ptr<Sprite>
    GetTimerTaskBackgroundSprite(std::string_view timerTaskName);
    [[nodiscard]] static std::shared_ptr<Sprite> GetCloseTaskBtnSprite(int gameID);
    [[nodiscard]] static std::shared_ptr<Sprite>
    GetSkipTaskBtnSprite(std::string_view timerTaskName);
    [[nodiscard]] static std::shared_ptr<Sprite> GetClockIconSprite(std::string_view timerTaskName);
    /// Id 0 is the placeholder of a game still to come; a game without its own picture
    /// shows Korvid's.
    [[nodiscard]] static std::shared_ptr<Sprite> GetGameIconSprite(int gameID);
    /// The picture on the blue of a selected card; Korvid's when the game has none.
    [[nodiscard]] static std::shared_ptr<Sprite> GetBlueGameIconSprite(int gameID);
    /// The greyed picture of a game not to be had yet; the placeholder when it has none.
    [[nodiscard]] static std::shared_ptr<Sprite> GetUnavailableGameIconSprite(int gameID);
    [[nodiscard]] static std::shared_ptr<Sprite> GetShopBackgroundSprite(int gameID);
    /// `path` followed by the game id.
    [[nodiscard]] static std::shared_ptr<Sprite> GetSprite(std::string_view path, int gameID);
    /// A feature's icon: its own when it is available, the "unknown" one otherwise, the
    /// default one when its own picture is missing.
    [[nodiscard]] static std::shared_ptr<Sprite> GetFeatureIconSprite(std::string_view resourceKey,
                                                                      bool isAvailable);
    /// The medal of a leader list's place 1, 2 or 3; the plain disc for any other place.
    [[nodiscard]] static std::shared_ptr<Sprite> GetRecordPlaceSprite(int place);
    /// The background of a feature's button on the features screen.
    [[nodiscard]] static std::shared_ptr<Sprite> GetFeatureBoardSprite(bool isAvailable);

    /// Whatever lies at `path`: Sprite, Font, AudioClip, or std::string for a text asset.
    template <class T> [[nodiscard]] static auto Get(std::string_view path)
    {
        if constexpr (std::is_same_v<T, Sprite>)
            return Resources::LoadSprite(path);
        else if constexpr (std::is_same_v<T, Font>)
            return Resources::LoadFont(path);
        else if constexpr (std::is_same_v<T, AudioClip>)
            return Resources::LoadAudio(path);
        else
        {
            static_assert(std::is_same_v<T, std::string>, "no resources of this kind");
            return Resources::LoadText(path);
        }
    }

    // The paths themselves, for the pictures' maker and the checks of what ships.
    /// The game's member name ("Korvid"), or the id in decimal for an id that names no game.
    [[nodiscard]] static std::string GameMemberName(int gameID);
    [[nodiscard]] static std::string GameIconPath(int gameID);
    [[nodiscard]] static std::string BlueGameIconPath(int gameID);
    [[nodiscard]] static std::string UnavailableGameIconPath(int gameID);
    [[nodiscard]] static std::string FeatureIconPath(std::string_view resourceKey);

    static constexpr const char* kUnknownGameIcon = "gameIcons/gameIcon_unknown";
    static constexpr const char* kFallbackGameIcon = "gameIcons/gameIcon_korvid";
    static constexpr const char* kFallbackBlueGameIcon = "gameIcons/gameIcon_korvid_blue";
    static constexpr const char* kUnknownFeatureIcon = Feature::kUnknownIcon;
    static constexpr const char* kDefaultFeatureIcon = Feature::kDefaultIcon;
    static constexpr const char* kFeatureBoard = "features/feature_board";
    static constexpr const char* kFeatureBoardDisabled = "features/feature_board_disabled";
    static constexpr const char* kTaskBackground = "tasks/task_back_";
    static constexpr const char* kTimerTaskBackground = "tasks/timerTask_back_";
    static constexpr const char* kCloseTaskBtn = "tasks/btn_close_";
    static constexpr const char* kSkipTaskBtn = "tasks/btn_skip_";
    static constexpr const char* kClockIcon = "tasks/clockIcon_";
    static constexpr const char* kShopBackground = "shop/shop_bg_";
    static constexpr const char* kRecordPlace = "records/place_";
    static constexpr const char* kRecordPlaceNormal = "records/place_normal";
    /// The star of a task's difficulty not reached, per game id; the reached one is one
    /// picture for all games.
    static constexpr const char* kUnactiveStar = "tasks/star_unactive_";
    static constexpr const char* kActiveStar = "tasks/star_active";
};

} // namespace bv
