#pragma once
// Content by resource path: "Sprites/cell", "localization/English", "Fonts/DejaVuSans".
// A path names a file under the content folder, its extension optional and letter case free;
// pictures may also sit under "sprites/", fonts under "fonts/", sounds under "sounds/".
// Things registered by code come before files. A path that names nothing, or a file that
// cannot be read (a damaged picture), gives none and one log line per path; a path that
// leaves the content folder (absolute, or through "..") names nothing.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace bv
{

class AudioClip;
class Font;
class Sprite;

class Resources
{
public:
    /// The content folder; empty: the one installed beside the binary (bin/../share/brickvale)
    /// when there is one, else the one built in. Forgets what was read from files.
    static void SetRoot(const std::filesystem::path& root);
    [[nodiscard]] static const std::filesystem::path& Root();

    /// The file a path names (trying `extensions` in order, each with its dot, when the path
    /// has none of its own), found inside the content folder only.
    [[nodiscard]] static std::optional<std::filesystem::path>
    Find(std::string_view path, std::initializer_list<std::string_view> extensions = {});

    [[nodiscard]] static std::optional<std::string> LoadText(std::string_view path);
    [[nodiscard]] static std::shared_ptr<Sprite> LoadSprite(std::string_view path);
    /// Falls back to the system's DejaVu fonts for a name not found under the content folder.
    [[nodiscard]] static std::shared_ptr<Font> LoadFont(std::string_view path);
    [[nodiscard]] static std::shared_ptr<AudioClip> LoadAudio(std::string_view path);

    static void RegisterText(std::string_view path, std::string text);
    static void RegisterSprite(std::string_view path, std::shared_ptr<Sprite> sprite);
    static void RegisterAudio(std::string_view path, std::shared_ptr<AudioClip> clip);

    /// Forgets registrations, everything read and which misses were logged.
    static void Clear();

    static constexpr const char* kSystemFontDir = "/usr/share/fonts/truetype/dejavu";
};

} // namespace bv
