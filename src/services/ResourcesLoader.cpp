/*
 * Builds resource paths from a fixed prefix and a game id, a pack name or a place, then loads the
 * sprite found there. Game icons are filed under the game's member name, while task and shop
 * pictures take the bare number. Icons and record places go through LoadOr, which tries a second
 * path when the first gives nothing; backgrounds go through LoadCard, which restores the border
 * needed for stretching. Pictures without a fallback come back null when missing, so callers must
 * check.
 */
#include "services/ResourcesLoader.h"

#include "art/ContentPictures.h"
#include "engine/SpriteRenderer.h"
#include "foundation/GameName.h"
#include "progression/FeatureRules.h"

#include <fmt/format.h>

namespace bv
{

namespace
{

std::shared_ptr<Sprite> Load(std::string_view path)
{
    return Resources::LoadSprite(path);
}

std::shared_ptr<Sprite> LoadOr(std::string_view path, std::string_view fallback)
{
    // The fallback is loaded only when the first path gives nothing; the result is null when both
    // fail.
    if (auto sprite = Load(path))
        return sprite;
    return Load(fallback);
}

/// A card background: a PNG keeps no nine-slice border, so the one the pictures are drawn
/// with is put back, and the corners stay round however the card is stretched.
std::shared_ptr<Sprite> LoadCard(std::string_view path)
{
    auto sprite = Load(path);
    // A border that is already set is left alone. Both sides must be longer than two borders, so
    // that a middle remains to stretch between the corners; a smaller picture keeps a border of 0.
    if (sprite && sprite->border == 0 && sprite->Width() > 2 * art::kCardBorder &&
        sprite->Height() > 2 * art::kCardBorder)
    {
        sprite->border = art::kCardBorder;
    }
    return sprite;
}

std::string WithId(std::string_view path, int gameID)
{
    // Id 3 after "tasks/task_back_" gives "tasks/task_back_3".
    return fmt::format("{}{}", path, gameID);
}

std::string WithName(std::string_view path, std::string_view name)
{
    return fmt::format("{}{}", path, name);
}

} // namespace

std::string ResourcesLoader::GameMemberName(int gameID)
{
    const std::string_view name = ToString(static_cast<GameName>(gameID));
    // An id outside the enum has an empty name, so its number stands in and the path still differs
    // from game to game.
    return name.empty() ? std::to_string(gameID) : std::string(name);
}

std::string ResourcesLoader::GameIconPath(int gameID)
{
    // Only the plain icon treats 0 specially; the blue and unavailable paths are built from 0 like
    // any other id and rely on the fallback in their getters.
    if (gameID == 0)
        return kUnknownGameIcon;
    return "gameIcons/gameIcon_" + GameMemberName(gameID);
}

std::string ResourcesLoader::BlueGameIconPath(int gameID)
{
    return "gameIcons/gameIcon_" + GameMemberName(gameID) + "_blue";
}

std::string ResourcesLoader::UnavailableGameIconPath(int gameID)
{
    return "gameIcons/gameIcon_" + GameMemberName(gameID) + "_unavailable";
}

std::string ResourcesLoader::FeatureIconPath(std::string_view resourceKey)
{
    return Feature::IconPath(resourceKey);
}

std::shared_ptr<Sprite> ResourcesLoader::GetTaskBackgroundSprite(int gameID)
{
    return LoadCard(WithId(kTaskBackground, gameID));
}

std::shared_ptr<Sprite>
ResourcesLoader::GetTimerTaskBackgroundSprite(std::string_view timerTaskName)
{
    return LoadCard(WithName(kTimerTaskBackground, timerTaskName));
}

std::shared_ptr<Sprite> ResourcesLoader::GetCloseTaskBtnSprite(int gameID)
{
    return Load(WithId(kCloseTaskBtn, gameID));
}

std::shared_ptr<Sprite> ResourcesLoader::GetSkipTaskBtnSprite(std::string_view timerTaskName)
{
    return Load(WithName(kSkipTaskBtn, timerTaskName));
}

std::shared_ptr<Sprite> ResourcesLoader::GetClockIconSprite(std::string_view timerTaskName)
{
    return Load(WithName(kClockIcon, timerTaskName));
}

std::shared_ptr<Sprite> ResourcesLoader::GetRecordPlaceSprite(int place)
{
    // Place 2 asks for "records/place_2" and falls back to the plain disc if that is missing;
    // place 0 or 4 goes straight to the disc.
    if (place >= 1 && place <= 3)
        return LoadOr(std::string(kRecordPlace) + std::to_string(place), kRecordPlaceNormal);
    return Load(kRecordPlaceNormal);
}

std::shared_ptr<Sprite> ResourcesLoader::GetGameIconSprite(int gameID)
{
    return LoadOr(GameIconPath(gameID), kFallbackGameIcon);
}

std::shared_ptr<Sprite> ResourcesLoader::GetBlueGameIconSprite(int gameID)
{
    return LoadOr(BlueGameIconPath(gameID), kFallbackBlueGameIcon);
}

std::shared_ptr<Sprite> ResourcesLoader::GetUnavailableGameIconSprite(int gameID)
{
    return LoadOr(UnavailableGameIconPath(gameID), kUnknownGameIcon);
}

std::shared_ptr<Sprite> ResourcesLoader::GetShopBackgroundSprite(int gameID)
{
    return LoadCard(WithId(kShopBackground, gameID));
}

std::shared_ptr<Sprite> ResourcesLoader::GetSprite(std::string_view path, int gameID)
{
    return Load(WithId(path, gameID));
}

std::shared_ptr<Sprite> ResourcesLoader::GetFeatureIconSprite(std::string_view resourceKey,
                                                              bool isAvailable)
{
    const std::string path = isAvailable ? FeatureIconPath(resourceKey) : kUnknownFeatureIcon;
    return LoadOr(path, kDefaultFeatureIcon);
}

std::shared_ptr<Sprite> ResourcesLoader::GetFeatureBoardSprite(bool isAvailable)
{
    return LoadCard(isAvailable ? kFeatureBoard : kFeatureBoardDisabled);
}

} // namespace bv
