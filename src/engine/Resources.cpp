/*
 * Turns content paths into texts, sprites, fonts and sounds, without regard to letter case. A path
 * is split into checked segments and joined into a lower-case key; content registered under that
 * key is preferred to files. Sprites, fonts and sounds go through Lookup, which remembers both
 * loaded files and misses, while a text file is read again on every call. Failures return null or
 * an empty optional and are logged once for each kind and spelling. The root, registrations and
 * logged misses share one state object; the file caches stand beside it, so SetRoot and Clear must
 * empty them as well.
 */
#include "engine/Resources.h"

#include "engine/AudioSource.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/Widgets.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#ifndef BV_CONTENT_DIR
// Used when the build gives no folder; being relative, it is resolved against the working
// directory.
#define BV_CONTENT_DIR "content"
#endif

namespace bv
{

namespace
{

template <class T> using Table = std::map<std::string, std::shared_ptr<T>, std::less<>>;

/// The content installed beside the binary (bin/../share/brickvale) when there is one, else
/// the source tree's folder the binary was built from.
std::filesystem::path DefaultRoot()
{
#ifdef BV_INSTALLED_CONTENT_FROM_BIN
    // The error_code overloads report failure without throwing, so a failure here falls through to
    // the built-in folder.
    std::error_code error;
    const std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
    {
        // With the binary in /opt/game/bin and a relative part of ../share/data, this gives
        // /opt/game/share/data.
        const std::filesystem::path installed =
            (binary.parent_path() / BV_INSTALLED_CONTENT_FROM_BIN).lexically_normal();
        if (std::filesystem::is_directory(installed, error))
            return installed;
    }
#endif
    return BV_CONTENT_DIR;
}

struct ResourceState
{
    std::filesystem::path root = DefaultRoot();
    std::map<std::string, std::string, std::less<>> registeredTexts;
    Table<Sprite> registeredSprites;
    Table<AudioClip> registeredAudio;
    std::set<std::string, std::less<>> loggedMisses;
};

ResourceState& State()
{
    // Built on first use, so other files' static initialisers can register content in whatever
    // order they run.
    static ResourceState state;
    return state;
}

std::string Lower(std::string_view text)
{
    std::string out(text);
    // The lambda takes an unsigned char because tolower is undefined for negative values other
    // than EOF.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

/// The path's segments, or none for a path that is empty, absolute or climbs with "..".
std::optional<std::vector<std::string>> Segments(std::string_view path)
{
    // An embedded null character would cut the name short once it reached the system, so the file
    // opened would differ from the path checked.
    if (path.empty() || path.front() == '/' || path.front() == '\\' ||
        path.find('\0') != std::string_view::npos)
    {
        return std::nullopt;
    }
    std::vector<std::string> segments;
    std::string current;
    // Closes the current segment and fails on "..". Empty and "." segments are dropped, so
    // "ui//./a.png" gives "ui" and "a.png". Since ".." is refused outright, "ui/../a.png" fails
    // even though it would end inside the root.
    auto flush = [&segments, &current]() -> bool
    {
        if (current == "..")
        {
            return false;
        }
        if (!current.empty() && current != ".")
        {
            segments.push_back(current);
        }
        current.clear();
        return true;
    };
    for (const char c : path)
    {
        if (c == '/' || c == '\\')
        {
            if (!flush())
            {
                return std::nullopt;
            }
        }
        else
        {
            current += c;
        }
    }
    // The last segment has no separator after it and is closed here. A path such as "./" leaves no
    // segments and is refused, so callers may rely on at least one.
    if (!flush() || segments.empty())
    {
        return std::nullopt;
    }
    return segments;
}

/// The registration key: segments joined with "/", in lower case.
std::optional<std::string> Key(std::string_view path)
{
    const auto segments = Segments(path);
    if (!segments)
    {
        return std::nullopt;
    }
    // "Sprites\Hero.PNG" becomes "sprites/hero.png". The extension stays part of the key, so
    // "hero" and "hero.png" are separate keys even when they lead to the same file.
    std::string key;
    for (const auto& segment : *segments)
    {
        key += key.empty() ? "" : "/";
        key += Lower(segment);
    }
    return key;
}

/// The entry of `dir` called `name`, the exact spelling first, then in any letter case.
std::optional<std::filesystem::path> Entry(const std::filesystem::path& dir,
                                           const std::string& name)
{
    std::error_code error;
    const std::filesystem::path exact = dir / name;
    if (std::filesystem::exists(exact, error))
    {
        return exact;
    }
    // Where several names differ only in case, the first one listed wins, and directory order is
    // unspecified. A folder that cannot be read ends the loop at once and gives none.
    const std::string wanted = Lower(name);
    for (std::filesystem::directory_iterator it(dir, error), end; !error && it != end;
         it.increment(error))
    {
        if (Lower(it->path().filename().string()) == wanted)
        {
            return it->path();
        }
    }
    return std::nullopt;
}

// Both paths are resolved through symbolic links first, so a link under the root that points
// elsewhere is refused. The comparison goes by whole path components: /data/content2 is not inside
// /data/content, although the text begins the same.
bool IsInside(const std::filesystem::path& file, const std::filesystem::path& root)
{
    std::error_code error;
    const auto canonicalFile = std::filesystem::weakly_canonical(file, error);
    if (error)
    {
        return false;
    }
    const auto canonicalRoot = std::filesystem::weakly_canonical(root, error);
    if (error)
    {
        return false;
    }
    const auto [rootEnd, fileAt] = std::mismatch(canonicalRoot.begin(), canonicalRoot.end(),
                                                 canonicalFile.begin(), canonicalFile.end());
    return rootEnd == canonicalRoot.end();
}

std::optional<std::filesystem::path> FindUnder(const std::filesystem::path& root,
                                               const std::vector<std::string>& segments,
                                               std::initializer_list<std::string_view> extensions)
{
    // Walks down one folder per segment, matching each in any letter case, and leaves the last
    // segment for the file name. The segments must not be empty, because back() is called on them.
    std::filesystem::path dir = root;
    for (size_t i = 0; i + 1 < segments.size(); ++i)
    {
        const auto next = Entry(dir, segments[i]);
        std::error_code error;
        if (!next || !std::filesystem::is_directory(*next, error))
        {
            return std::nullopt;
        }
        dir = *next;
    }
    const std::string& last = segments.back();
    std::vector<std::string> names;
    // With {".png"}, "hero" tries only "hero.png", while "hero.v2" tries "hero.v2" and then
    // "hero.v2.png". The order of the list is the order of preference.
    if (std::filesystem::path(last).has_extension() || extensions.size() == 0)
    {
        names.push_back(last);
    }
    for (const auto extension : extensions)
    {
        names.push_back(last + std::string(extension));
    }
    for (const auto& name : names)
    {
        const auto file = Entry(dir, name);
        std::error_code error;
        // A folder with a fitting name does not count; the next candidate is tried.
        if (file && std::filesystem::is_regular_file(*file, error) && IsInside(*file, root))
        {
            return file;
        }
    }
    return std::nullopt;
}

/// Looks in the root, then in the kind's own folder ("sprites/...").
std::optional<std::filesystem::path> FindOfKind(std::string_view path, const char* folder,
                                                std::initializer_list<std::string_view> extensions)
{
    auto segments = Segments(path);
    if (!segments)
    {
        return std::nullopt;
    }
    // For a sprite, "hero" tries hero.png in the root and then sprites/hero.png. A caller may
    // therefore write "hero" or "sprites/hero" for the same file.
    if (auto file = FindUnder(State().root, *segments, extensions))
    {
        return file;
    }
    segments->insert(segments->begin(), folder);
    return FindUnder(State().root, *segments, extensions);
}

void LogMissOnce(const char* kind, std::string_view path)
{
    auto& logged = State().loggedMisses;
    // Uses the path as it was asked for, not the normalised key, so another spelling of the same
    // miss gets its own line.
    const std::string key = std::string(kind) + ":" + std::string(path);
    if (logged.insert(key).second)
    {
        if (!Segments(path))
        {
            Log::Warning("Resources: {} path \"{}\" is not inside the content folder", kind, path);
        }
        else
        {
            Log::Warning("Resources: no {} at \"{}\"", kind, path);
        }
    }
}

/// Files already read under any of their paths, and what each asked path gave (misses as
/// none, so a missing picture asked for every frame touches the disk once).
template <class T> struct Cache
{
    // A null value here is a remembered miss; an absent key has not been looked up yet.
    Table<T> byPath;
    // Keyed by the resolved file, so different paths to one file share one object.
    Table<T> byFile;

    void Clear()
    {
        byPath.clear();
        byFile.clear();
    }
};

template <class T, class Finder, class Loader>
std::shared_ptr<T> Lookup(const Table<T>* registered, Cache<T>& cache, const char* kind,
                          std::string_view path, Finder find, Loader load)
{
    // Order of search: registered content, then the result remembered for this key, then the disk.
    // The finder gets the path as asked, and the loader gets the file it found.
    const auto key = Key(path);
    if (!key)
    {
        LogMissOnce(kind, path);
        return nullptr;
    }
    // Fonts pass null here, as they have no registrations. Being checked before the cache, a
    // registration takes effect even after a file was cached under the same key. A registered null
    // is returned as it is, without a log line.
    if (registered)
    {
        if (const auto it = registered->find(*key); it != registered->end())
        {
            return it->second;
        }
    }
    auto it = cache.byPath.find(*key);
    if (it == cache.byPath.end())
    {
        std::shared_ptr<T> loaded;
        if (const std::optional<std::filesystem::path> file = find(path))
        {
            std::error_code error;
            const std::string fileKey = std::filesystem::weakly_canonical(*file, error).string();
            // Creates a null entry for a new file. If loading fails it stays null, so another path
            // to that file tries the load again, while the same key does not.
            auto& shared = cache.byFile[fileKey];
            if (!shared)
            {
                shared = load(*file);
            }
            loaded = shared;
            if (!loaded)
            {
                // The loader has said why the file it found cannot be read; one line is enough.
                State().loggedMisses.insert(std::string(kind) + ":" + std::string(path));
            }
        }
        // Stored for failures too, which keeps later calls with this key off the disk until the
        // cache is cleared.
        it = cache.byPath.emplace(*key, std::move(loaded)).first;
    }
    if (!it->second)
    {
        LogMissOnce(kind, path);
    }
    return it->second;
}

Cache<Sprite>& SpriteCache()
{
    static Cache<Sprite> s_cache;
    return s_cache;
}

Cache<Font>& FontCache()
{
    static Cache<Font> s_cache;
    return s_cache;
}

Cache<AudioClip>& AudioCache()
{
    static Cache<AudioClip> s_cache;
    return s_cache;
}

} // namespace

void Resources::SetRoot(const std::filesystem::path& root)
{
    ResourceState& state = State();
    // An empty root goes back to the default. Cached files and misses belong to the old root and
    // must go with it, while registered content stays.
    state.root = root.empty() ? DefaultRoot() : root;
    SpriteCache().Clear();
    FontCache().Clear();
    AudioCache().Clear();
    state.loggedMisses.clear();
}

const std::filesystem::path& Resources::Root()
{
    return State().root;
}

std::optional<std::filesystem::path>
Resources::Find(std::string_view path, std::initializer_list<std::string_view> extensions)
{
    const auto segments = Segments(path);
    if (!segments)
    {
        return std::nullopt;
    }
    // Looks for files under the root only: no registered content, no kind folder and no log line
    // on a miss.
    return FindUnder(State().root, *segments, extensions);
}

std::optional<std::string> Resources::LoadText(std::string_view path)
{
    const auto key = Key(path);
    if (key)
    {
        const auto& texts = State().registeredTexts;
        if (const auto it = texts.find(*key); it != texts.end())
        {
            return it->second;
        }
    }
    // With no extension given, the .json file is preferred to the .txt one. A refused path skips
    // the search and goes straight to the miss below.
    const auto file = key ? Find(path, {".json", ".txt"}) : std::nullopt;
    if (!file)
    {
        LogMissOnce("text", path);
        return std::nullopt;
    }
    std::ifstream in(*file, std::ios::binary);
    std::ostringstream text;
    if (in.is_open())
    {
        text << in.rdbuf();
    }
    // An empty file is not a failure: copying no characters sets the fail flag on the output
    // stream, not on the input, so an empty string is returned.
    if (!in.is_open() || in.bad())
    {
        LogMissOnce("text", path);
        return std::nullopt;
    }
    return text.str();
}

std::shared_ptr<Sprite> Resources::LoadSprite(std::string_view path)
{
    return Lookup<Sprite>(
        &State().registeredSprites, SpriteCache(), "sprite", path,
        [](std::string_view p) { return FindOfKind(p, "sprites", {".png"}); },
        [](const std::filesystem::path& file) { return Sprite::LoadPng(file.string()); });
}

std::shared_ptr<Font> Resources::LoadFont(std::string_view path)
{
    return Lookup<Font>(
        nullptr, FontCache(), "font", path,
        [](std::string_view p)
        {
            auto file = FindOfKind(p, "fonts", {".ttf", ".otf"});
            if (!file)
            {
                // The game's fonts come from the system's font package.
                file = FindUnder(kSystemFontDir, {Segments(p)->back()}, {".ttf"});
            }
            return file;
        },
        [](const std::filesystem::path& file) { return std::make_shared<Font>(file.string()); });
}

std::shared_ptr<AudioClip> Resources::LoadAudio(std::string_view path)
{
    return Lookup<AudioClip>(
        &State().registeredAudio, AudioCache(), "sound", path,
        [](std::string_view p) { return FindOfKind(p, "sounds", {".wav"}); },
        [](const std::filesystem::path& file) { return AudioClip::LoadWav(file.string()); });
}

void Resources::RegisterText(std::string_view path, std::string text)
{
    // A path that gives no key is dropped without a message. Registering the same key again
    // replaces the earlier text.
    if (const auto key = Key(path))
    {
        State().registeredTexts[*key] = std::move(text);
    }
}

void Resources::RegisterSprite(std::string_view path, std::shared_ptr<Sprite> sprite)
{
    if (const auto key = Key(path))
    {
        // Goes into the registered table rather than the file cache, so it survives SetRoot and
        // lasts until Clear or a new registration.
        State().registeredSprites[*key] = std::move(sprite);
    }
}

void Resources::RegisterAudio(std::string_view path, std::shared_ptr<AudioClip> clip)
{
    if (const auto key = Key(path))
    {
        State().registeredAudio[*key] = std::move(clip);
    }
}

void Resources::Clear()
{
    // Empties everything but the root. Objects already handed out live on for as long as their
    // callers hold the shared pointers.
    ResourceState& state = State();
    state.registeredTexts.clear();
    state.registeredSprites.clear();
    state.registeredAudio.clear();
    SpriteCache().Clear();
    FontCache().Clear();
    AudioCache().Clear();
    state.loggedMisses.clear();
}

} // namespace bv
