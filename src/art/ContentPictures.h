#pragma once
// The pictures the game ships as files under the content folder, drawn by code: the games'
// icons in their three looks, the task cards and their buttons, the timer packs' cards,
// buttons and clocks, the shop's backgrounds and gold piles, the feature icons and boards,
// the task boxes, the difficulty stars and the application's icon. tools/make_pictures
// writes them; the game itself only reads the files.
#include "engine/SpriteRenderer.h"

#include <memory>
#include <string>
#include <vector>

namespace bv::art
{

/// Pixels at each edge of a card background that stay unstretched (Sprite::border); a PNG
/// does not keep it, so whoever loads a card sets it again.
inline constexpr int kCardBorder = 44;
/// Side of the application's icon as installed for the desktop.
inline constexpr int kAppIconPixels = 256;

/// The names of the configuration that pictures are made for.
struct ContentNames
{
    std::vector<std::string> packNames;    // "TasksPacks" keys
    std::vector<std::string> featureKeys;  // resourceKey of every feature
    std::vector<std::string> goldPackKeys; // "GoldPacks" keys
};

struct ContentPicture
{
    std::string path; // resource path, without extension
    std::shared_ptr<Sprite> sprite;
};

/// Every shipped picture with its resource path, in a fixed order.
[[nodiscard]] std::vector<ContentPicture> ContentPictures(const ContentNames& names);

/// The application's icon: a few of the games' blocks on a dark rounded tile.
[[nodiscard]] std::shared_ptr<Sprite> AppIcon(int pixels = kAppIconPixels);

} // namespace bv::art
