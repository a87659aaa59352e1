/*
 * Checks how content paths turn into texts, sprites, fonts and sounds. The fixture builds a small
 * content folder on disk and makes it the root; the tests then ask for items by path and compare
 * values, or pointers where one cached object is expected. Items registered from code are found
 * before files. Paths that lead out of the folder are refused, and failures are counted through
 * the log. Root, cache and log are shared by the process, so SetUp resets them for each test.
 */
#include "engine/Resources.h"
#include "TempDir.h"
#include "engine/AudioSource.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/Widgets.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

namespace bv
{
namespace
{

// A 2x1 picture: an opaque red pixel, then a half-transparent blue one.
const uint8_t kTwoPixelPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0xf4,
    0x22, 0x7f, 0x8a, 0x00, 0x00, 0x00, 0x0e, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8,
    0xcf, 0xc0, 0x00, 0x42, 0x0d, 0x00, 0x0f, 0x7a, 0x03, 0x7e, 0x77, 0xe9, 0x7f, 0x97, 0x00,
    0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// Missing parent folders are made first. The length comes from the view, so content with zero
// bytes in it is written whole.
void WriteFile(const std::filesystem::path& file, std::string_view bytes)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
}

// 16-bit mono PCM at 8000 Hz.
std::string Wav(const std::vector<int16_t>& samples)
{
    // Copies the number's bytes as they lie in memory, which fits the little-endian fields of WAV
    // on a little-endian machine.
    auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    const auto dataSize = static_cast<uint32_t>(samples.size() * 2);
    // 36 counts the header bytes after the first 8, so 800 samples give 1600 bytes of data and a
    // RIFF size of 1636. One channel of 16 bits makes 2 bytes per sample and 16000 bytes per
    // second.
    std::string wav = "RIFF" + u32(36 + dataSize) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) +
                      u32(8000) + u32(16000) + u16(2) + u16(16) + "data" + u32(dataSize);
    wav.append(reinterpret_cast<const char*>(samples.data()), dataSize);
    return wav;
}

class ResourcesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_root = m_dir.Path() / "content";
        WriteFile(m_root / "localization" / "English.json", R"({"btn_ok": "OK"})");
        WriteFile(m_root / "notes.txt", "plain");
        WriteFile(
            m_root / "sprites" / "cell.png",
            std::string_view(reinterpret_cast<const char*>(kTwoPixelPng), sizeof(kTwoPixelPng)));
        // Plain text is enough here, because the tests look only at which file a font path leads
        // to.
        WriteFile(m_root / "fonts" / "Custom.ttf", "not really a font");
        WriteFile(m_root / "sounds" / "click.wav", Wav(std::vector<int16_t>(800, 1000)));
        // Lies beside the content folder, not in it, as a real target for the paths and the link
        // that lead outside.
        WriteFile(m_dir.Path() / "secret.txt", "outside");
        std::filesystem::create_symlink(m_dir.Path() / "secret.txt", m_root / "link.txt");
        // Drops what an earlier test registered or loaded. The log is emptied last, so tests count
        // only their own lines.
        Resources::Clear();
        Resources::SetRoot(m_root);
        Log::Clear();
    }

    void TearDown() override
    {
        // The folder itself is deleted later, when m_dir is destroyed with the fixture, so the
        // root is unset while it still exists.
        Resources::Clear();
        Resources::SetRoot({});
    }

    test::TempDir m_dir;
    std::filesystem::path m_root;
};

TEST_F(ResourcesTest, TextPathsResolveInsideTheContentFolderOnly)
{
    struct Case
    {
        std::string_view path;
        std::optional<std::string> text;
    };
    // Letter case, a left-out extension, doubled slashes and backslashes make no difference. A
    // path that leaves the folder gives no text even if its target exists: from the root,
    // ../secret would name the file written in SetUp.
    const Case cases[] = {
        {"localization/English", R"({"btn_ok": "OK"})"},
        {"Localization/english.json", R"({"btn_ok": "OK"})"},
        {"./localization//English", R"({"btn_ok": "OK"})"},
        {"localization\\English", R"({"btn_ok": "OK"})"},
        {"notes", "plain"},
        {"localization/German", std::nullopt},
        {"../secret", std::nullopt},
        {"localization/../../secret", std::nullopt},
        {"localization/..", std::nullopt},
        {"link", std::nullopt}, // a link that leads out of the folder
        {"/etc/hostname", std::nullopt},
        {"\\etc\\hostname", std::nullopt},
        {"", std::nullopt},
        {"localization", std::nullopt}, // a folder is not a text
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Resources::LoadText(c.path), c.text) << c.path;
    }
}

TEST_F(ResourcesTest, AMissingPathIsLoggedOncePerPath)
{
    EXPECT_FALSE(Resources::LoadText("missing").has_value());
    EXPECT_FALSE(Resources::LoadText("missing").has_value());
    EXPECT_EQ(Resources::LoadSprite("Sprites/missing"), nullptr);
    EXPECT_EQ(Resources::LoadSprite("Sprites/missing"), nullptr);
    EXPECT_EQ(Resources::LoadSprite("../escape"), nullptr);
    EXPECT_EQ(Resources::LoadSprite("../escape"), nullptr);
    // Six requests name three different paths, so three lines are expected, in the order of the
    // first requests. A refused path is logged in the same way as a missing one.
    const auto lines = Log::TakeRecent();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("missing"), std::string::npos);
    EXPECT_NE(lines[1].find("Sprites/missing"), std::string::npos);
    EXPECT_NE(lines[2].find("../escape"), std::string::npos);
}

TEST_F(ResourcesTest, SpritesLoadFromTheirFolderOnceAndRegisteredOnesComeFirst)
{
    const auto sprite = Resources::LoadSprite("Sprites/cell");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Width(), 2);
    EXPECT_EQ(sprite->Height(), 1);
    // Four bytes per pixel in the order red, green, blue, alpha, so 2 x 1 pixels give eight bytes.
    const std::vector<uint8_t> expected = {255, 0, 0, 255, 0, 0, 255, 128};
    EXPECT_EQ(sprite->Pixels(), expected);
    // Equal pointers show that the three spellings share one loaded sprite.
    EXPECT_EQ(Resources::LoadSprite("cell"), sprite);
    EXPECT_EQ(Resources::LoadSprite("sprites/cell.png"), sprite);

    const auto drawn = Sprite::FromPixels("drawn", 1, 1, {1, 2, 3, 4});
    // This path was already loaded from disk above; the registered sprite must win over that one
    // too.
    Resources::RegisterSprite("Sprites/cell", drawn);
    Resources::RegisterSprite("gameIcons/gameIcon_Korvid", drawn);
    EXPECT_EQ(Resources::LoadSprite("Sprites/cell"), drawn);
    EXPECT_EQ(Resources::LoadSprite("gameIcons/gameIcon_Korvid"), drawn);
    EXPECT_TRUE(Log::TakeRecent().empty());
}

TEST_F(ResourcesTest, ADamagedPictureGivesNoneAndOneLogLine)
{
    const std::string good(reinterpret_cast<const char*>(kTwoPixelPng), sizeof(kTwoPixelPng));
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    // In the last case three bytes are replaced, not removed, so the length stays that of the good
    // picture.
    const Case cases[] = {
        {"cut", good.substr(0, good.size() / 2)},                            // ends inside its data
        {"garbage", std::string(200, '\x5a')},                               // no PNG at all
        {"empty", ""},                                                       // nothing written
        {"bad_data", good.substr(0, 41) + "\xff\xff\xff" + good.substr(44)}, // data broken
    };
    for (const Case& c : cases)
    {
        WriteFile(m_root / "sprites" / "broken" / (std::string(c.name) + ".png"), c.bytes);
        const std::string path = std::string("broken/") + c.name;
        EXPECT_EQ(Resources::LoadSprite(path), nullptr) << c.name;
        EXPECT_EQ(Resources::LoadSprite(path), nullptr) << c.name; // asked again: no new line
        // Taking the lines also leaves none behind for the next case to count.
        const auto lines = Log::TakeRecent();
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_NE(lines[0].find(c.name), std::string::npos) << lines[0];
    }
    // A good picture beside them still loads.
    EXPECT_NE(Resources::LoadSprite("cell"), nullptr);
}

TEST_F(ResourcesTest, FontsComeFromTheContentFolderOrTheSystem)
{
    const auto custom = Resources::LoadFont("Fonts/Custom");
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(std::filesystem::path(custom->File()), m_root / "fonts" / "Custom.ttf");
    EXPECT_EQ(Resources::LoadFont("Fonts/Custom"), custom);

    // The content folder has no such file, so the font is looked up among the system's. This needs
    // DejaVu Sans installed at the path below.
    const auto system = Resources::LoadFont("Fonts/DejaVuSans");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->File(), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

    EXPECT_EQ(Resources::LoadFont("Fonts/NoSuchFace"), nullptr);
    // The font found above does exist, but climbing out of the folder must not reach it.
    EXPECT_EQ(Resources::LoadFont("Fonts/../../../../usr/share/fonts/truetype/dejavu/DejaVuSans"),
              nullptr);
}

TEST_F(ResourcesTest, SoundsLoadFromTheirFolderAndRegisteredOnesComeFirst)
{
    const auto click = Resources::LoadAudio("Sounds/click");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->SampleRate(), 8000);
    EXPECT_EQ(click->Samples().size(), 800u);
    EXPECT_EQ(Resources::LoadAudio("click"), click);

    const auto made = AudioClip::FromSamples("made", 22050, {0, 1, 2});
    Resources::RegisterAudio("Sounds/line", made);
    // Registered as Sounds/line and asked for as sounds/line: letter case does not matter for
    // registered names either.
    EXPECT_EQ(Resources::LoadAudio("sounds/line"), made);
    EXPECT_EQ(Resources::LoadAudio("Sounds/none"), nullptr);
}

TEST_F(ResourcesTest, RegisteredTextsComeFirstAndANewRootForgetsFiles)
{
    Resources::RegisterText("localization/English", "{}");
    EXPECT_EQ(Resources::LoadText("localization/English"), "{}");
    const auto sprite = Resources::LoadSprite("cell");
    ASSERT_NE(sprite, nullptr);

    test::TempDir other;
    // A new root forgets the sprite loaded from the old one but keeps the registered text, which
    // Clear then removes.
    Resources::SetRoot(other.Path());
    EXPECT_EQ(Resources::Root(), other.Path());
    EXPECT_EQ(Resources::LoadSprite("cell"), nullptr);
    EXPECT_EQ(Resources::LoadText("localization/English"), "{}");
    Resources::Clear();
    EXPECT_FALSE(Resources::LoadText("localization/English").has_value());
}

} // namespace
} // namespace bv
