// Writes the game's pictures as PNG files under a content folder, drawn by the art code:
//   make_pictures <content folder>          (re)writes every picture
//   make_pictures --check <content folder>  fails when a picture is missing or differs
//   make_pictures --app-icon <pixels> <file> the application's icon at one size, for the
//                                            desktop's icon folders of an install
// The names the pictures are made for (task packs, features, gold packs) come from the
// content folder's balance.json, so a pack added there gets its pictures on the next run.
#include "art/ContentPictures.h"
#include "engine/Json.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{

using bv::Sprite;
namespace fs = std::filesystem;

bool ReadNames(const fs::path& balanceFile, bv::art::ContentNames& names)
{
    std::ifstream in(balanceFile);
    if (!in)
    {
        std::fprintf(stderr, "make_pictures: cannot read %s\n", balanceFile.c_str());
        return false;
    }
    const bv::Json balance = bv::Json::parse(in, nullptr, false);
    if (balance.is_discarded() || !balance.is_object())
    {
        std::fprintf(stderr, "make_pictures: %s is not a JSON object\n", balanceFile.c_str());
        return false;
    }
    // Each section is held by name: a range over a temporary's items() would outlive it.
    const bv::Json packs = balance.value("TasksPacks", bv::Json::object());
    const bv::Json goldPacks = balance.value("GoldPacks", bv::Json::object());
    const bv::Json features = balance.value("Features", bv::Json::object());
    for (const auto& [key, pack] : packs.items())
        names.packNames.push_back(pack.value("name", key));
    for (const auto& [key, pack] : goldPacks.items())
        names.goldPackKeys.push_back(key);
    for (const auto& [game, gameFeatures] : features.items())
        for (const auto& [name, feature] : gameFeatures.items())
        {
            const std::string key = feature.value("resourceKey", "");
            if (!key.empty() && std::find(names.featureKeys.begin(), names.featureKeys.end(),
                                          key) == names.featureKeys.end())
                names.featureKeys.push_back(key);
        }
    return true;
}

SDL_Surface* ToSurface(const Sprite& sprite)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, sprite.Width(), sprite.Height(), 32,
                                                          SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return nullptr;
    SDL_LockSurface(surface);
    const size_t row = static_cast<size_t>(sprite.Width()) * 4;
    for (int y = 0; y < sprite.Height(); ++y)
        std::memcpy(static_cast<uint8_t*>(surface->pixels) +
                        static_cast<size_t>(y) * surface->pitch,
                    sprite.Pixels().data() + y * row, row);
    SDL_UnlockSurface(surface);
    return surface;
}

bool Write(const Sprite& sprite, const fs::path& file)
{
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    SDL_Surface* surface = ToSurface(sprite);
    const bool written = surface && IMG_SavePNG(surface, file.c_str()) == 0;
    if (!written)
        std::fprintf(stderr, "make_pictures: cannot write %s (%s)\n", file.c_str(), IMG_GetError());
    SDL_FreeSurface(surface);
    return written;
}

/// Whether the file holds exactly the sprite's pixels.
bool Matches(const Sprite& sprite, const fs::path& file)
{
    const auto shipped = Sprite::LoadPng(file.string());
    return shipped && shipped->Width() == sprite.Width() && shipped->Height() == sprite.Height() &&
           shipped->Pixels() == sprite.Pixels();
}

/// The desktop wants the icon at several sizes; each is drawn at its own size rather than
/// scaled from the shipped 256-pixel one, so the small ones stay sharp.
int WriteAppIcon(const char* pixelsText, const fs::path& file)
{
    char* end = nullptr;
    const long pixels = std::strtol(pixelsText, &end, 10);
    if (end == pixelsText || *end != '\0' || pixels < 16 || pixels > 1024)
    {
        std::fprintf(stderr, "make_pictures: icon size %s is not 16 to 1024 pixels\n", pixelsText);
        return 2;
    }
    return Write(*bv::art::AppIcon(static_cast<int>(pixels)), file) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--app-icon") == 0)
        return WriteAppIcon(argv[2], argv[3]);
    const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
    if (argc != 2 && !check)
    {
        std::fprintf(stderr, "usage: make_pictures [--check] <content folder>\n"
                             "       make_pictures --app-icon <pixels> <file>\n");
        return 2;
    }
    const fs::path content = argv[argc - 1];
    bv::art::ContentNames names;
    if (!ReadNames(content / "balance.json", names))
        return 1;

    int failures = 0;
    const auto pictures = bv::art::ContentPictures(names);
    for (const auto& picture : pictures)
    {
        const fs::path file = content / "sprites" / (picture.path + ".png");
        if (check)
        {
            if (!Matches(*picture.sprite, file))
            {
                std::fprintf(stderr,
                             "make_pictures: %s is missing or not what the art code draws "
                             "(run the pictures target)\n",
                             file.c_str());
                ++failures;
            }
        }
        else if (!Write(*picture.sprite, file))
        {
            ++failures;
        }
    }
    std::printf("make_pictures: %zu pictures %s, %d failed\n", pictures.size(),
                check ? "checked" : "written", failures);
    return failures == 0 ? 0 : 1;
}
