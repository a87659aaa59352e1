// brickvale: the game. Runs in a window, or headless for bots, benchmarks and tests.
#include "app/AppOptions.h"
#include "app/Application.h"

#include <cstdio>

int main(int argc, char** argv)
{
    bv::AppOptions options;
    if (int code = bv::ParseAppOptions(argc, argv, options); code >= 0)
        return code;
    if (const auto missing = bv::MissingDisplay(options))
    {
        std::fprintf(stderr, "%s\n", missing->c_str());
        return 3;
    }
    return bv::RunApplication(options);
}
