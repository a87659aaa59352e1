// brickvale: the game. Runs in a window, or headless for bots, benchmarks and tests.
#include "app/AppOptions.h"
#include "app/Application.h"

int main(int argc, char** argv)
{
    bv::AppOptions options;
    if (int code = bv::ParseAppOptions(argc, argv, options); code >= 0)
        return code;
    return bv::RunApplication(options);
}
