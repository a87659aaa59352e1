// The source folders are layers: a file includes only its own layer and those below it, so
// that every piece can be built and tested without what sits on top of it. The table here
// is the one CONVENTIONS.md shows; a new folder goes into it before any file lands there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

struct Layer
{
    std::string name;
    std::vector<std::string> folders; // under src/
};

// Lowest first.
const std::vector<Layer> kLayers = {
    {"engine", {"engine"}},
    {"foundation", {"foundation"}},
    {"art", {"art"}},
    {"store", {"store"}},
    {"model", {"progression"}},
    {"services", {"online", "services"}},
    {"core", {"core"}},
    {"games", {"games"}},
    {"hud", {"hud"}},
    {"menus", {"menus", "shop"}},
    {"tutorials", {"tutorials"}},
    {"startup", {"startup"}},
    {"scenes", {"scenes"}},
    {"bots", {"bots"}},
    {"app", {"app"}},
};

/// The layer index of a path relative to src/ ("core/Grid.h"), or -1 when no layer holds it.
int LayerOf(const std::string& path)
{
    const std::string top = path.substr(0, path.find('/'));
    for (size_t i = 0; i < kLayers.size(); ++i)
        for (const std::string& folder : kLayers[i].folders)
            if (folder == top)
                return static_cast<int>(i);
    return -1;
}

struct Include
{
    std::string file; // relative to the source root
    int line = 0;
    std::string target; // as written between the quotes
};

std::vector<Include> QuotedIncludes(const fs::path& root)
{
    static const std::regex kInclude(R"(^\s*#\s*include\s+"([^"]+)\")");
    std::vector<Include> includes;
    for (const auto& entry : fs::recursive_directory_iterator(root))
    {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
            continue;
        std::ifstream in(entry.path());
        std::string text;
        for (int line = 1; std::getline(in, text); ++line)
        {
            std::smatch match;
            if (std::regex_search(text, match, kInclude))
                includes.push_back(
                    {fs::relative(entry.path(), root).generic_string(), line, match[1].str()});
        }
    }
    return includes;
}

/// Every breach of the layer rules under a source root, one line each.
std::vector<std::string> Breaches(const fs::path& root)
{
    std::vector<std::string> breaches;
    for (const Include& include : QuotedIncludes(root))
    {
        const std::string where = include.file + ":" + std::to_string(include.line) + ": ";
        const int from = LayerOf(include.file);
        if (from < 0)
        {
            breaches.push_back(where + "folder is in no layer");
            continue;
        }
        // A file's own folder is found without a prefix; everything else is written from src/.
        if (!fs::exists(root / include.target))
            continue;
        const int to = LayerOf(include.target);
        if (to > from)
            breaches.push_back(where + kLayers[from].name + " includes " + include.target + " of " +
                               kLayers[to].name + ", a layer above it");
        // The backends are the engine's own business.
        if (from != 0 && include.target.starts_with("engine/backend/"))
            breaches.push_back(where + "includes the engine's backend " + include.target);
    }
    return breaches;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

TEST(Layers, NoFileIncludesALayerAboveItsOwn)
{
    const std::vector<std::string> breaches = Breaches(fs::path(BV_SOURCE_DIR) / "src");
    EXPECT_TRUE(breaches.empty()) << Joined(breaches);
}

// The check itself, on a small tree with one file of each kind of breach.
TEST(Layers, FindsUpwardIncludesUnknownFoldersAndBackendIncludes)
{
    const fs::path root = fs::temp_directory_path() / "bv_layers_fixture";
    fs::remove_all(root);
    const auto write = [&](const std::string& path, const std::string& text)
    {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    };
    write("engine/Json.h", "#pragma once\n");
    write("engine/backend/Sdl.h", "#pragma once\n");
    write("core/Grid.h", "#pragma once\n#include \"engine/Json.h\"\n");
    write("hud/Hud.h", "#pragma once\n#include \"core/Grid.h\"\n");
    write("progression/Task.cpp", "#include \"engine/Json.h\"\n\n#include \"hud/Hud.h\"\n");
    write("scenes/Scene.cpp", "#include \"engine/backend/Sdl.h\"\n");
    write("gadgets/Gadget.cpp", "#include \"engine/Json.h\"\n");

    std::vector<std::string> breaches = Breaches(root);
    std::sort(breaches.begin(), breaches.end());
    EXPECT_EQ(breaches,
              (std::vector<std::string>{
                  "gadgets/Gadget.cpp:1: folder is in no layer",
                  "progression/Task.cpp:3: model includes hud/Hud.h of hud, a layer above it",
                  "scenes/Scene.cpp:1: includes the engine's backend engine/backend/Sdl.h",
              }));
    fs::remove_all(root);
}

} // namespace
