// The six pictures of the games tab, as the menu's first frame gets them: read from their
// files through the loader (what the game does) against drawn by the art code (what it did
// before the pictures were shipped). Prints the mean per menu of six, in milliseconds:
// bench_menu_icons [runs]
#include "art/Catalogue.h"
#include "art/Icons.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "services/ResourcesLoader.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace
{

double MeanMilliseconds(int runs, const std::function<std::size_t()>& menu, std::size_t& check)
{
    double total = 0.0;
    for (int i = 0; i < runs; ++i)
    {
        bv::Resources::Clear(); // every run starts as a fresh start of the game does
        const auto start = std::chrono::steady_clock::now();
        check += menu();
        const auto end = std::chrono::steady_clock::now();
        total += std::chrono::duration<double, std::milli>(end - start).count();
    }
    return total / runs;
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    bv::Log::SetEcho(false);
    std::size_t check = 0;
    // Two games owned and four locked, as a new player's menu shows them.
    const double loaded = MeanMilliseconds(
        runs,
        []
        {
            std::size_t pixels = 0;
            for (int id = 1; id <= 6; ++id)
            {
                const auto sprite = id <= 2 ? bv::ResourcesLoader::GetGameIconSprite(id)
                                            : bv::ResourcesLoader::GetUnavailableGameIconSprite(id);
                pixels += sprite ? sprite->Pixels().size() : 0;
            }
            return pixels;
        },
        check);
    const double drawn = MeanMilliseconds(
        runs,
        []
        {
            std::size_t pixels = 0;
            for (int id = 1; id <= 6; ++id)
            {
                bv::art::Picture picture(bv::art::kGameIconPixels, bv::art::kGameIconPixels);
                bv::art::PaintGameIcon(picture, id,
                                       id <= 2 ? bv::art::IconLook::Normal
                                               : bv::art::IconLook::Unavailable);
                pixels += picture.ToSprite("icon", bv::art::kPixelsPerUnit)->Pixels().size();
            }
            return pixels;
        },
        check);
    std::printf("Games tab pictures, six per menu: read from files %.2f ms, drawn by code %.2f ms "
                "(mean over %d runs, checksum %zu)\n",
                loaded, drawn, runs, check);
    return check == 0 ? 1 : 0;
}
