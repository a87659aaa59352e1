// The pictures found by game, pack and feature: the paths and their fallbacks over a content
// folder of our own, and every path the shipped configuration can ask for over the shipped
// pictures.
#include "services/ResourcesLoader.h"

#include "art/ContentPictures.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "games/common/GameFixture.h"
#include "progression/Balance.h"
#include "progression/FeatureRules.h"
#include "progression/User.h"
#include "store/Data.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace bv
{
namespace
{

// A 1x1 opaque PNG; each file of the small content folder is this picture.
const uint8_t kOnePixelPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
    0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
    0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78,
    0x9c, 0x63, 0xf8, 0x7f, 0xc0, 0xe0, 0x3f, 0x00, 0x07, 0xa0, 0x02, 0xef, 0xe4, 0x64,
    0xb2, 0x34, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// Gives a test its own small content folder, in which some pictures are left out on purpose so
// that the fallbacks show. Resources is static and outlives the fixture, so it is cleared and
// given its root anew on both sides of a test.
class ResourcesLoaderPathsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so it needs a writable string, and the
        // folder's real name can be read from it only after the call.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bv-loader-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        // Korvid has all three looks, Zibba only the plain one, plus the placeholder.
        for (const char* path :
             {"gameIcons/gameIcon_korvid", "gameIcons/gameIcon_korvid_blue",
              "gameIcons/gameIcon_Korvid_unavailable", "gameIcons/gameIcon_Zibba",
              "gameIcons/gameIcon_unknown", "tasks/task_back_3", "tasks/timerTask_back_Gold",
              "tasks/btn_close_3", "tasks/btn_skip_Gold", "tasks/clockIcon_Gold", "shop/shop_bg_3",
              "features/feature_icon_combo", "features/feature_icon_unknown",
              "features/feature_icon_default", "features/feature_board", "extra/thing_4"})
            Write(path);
        // Cleared before the root changes, so that no picture loaded under an earlier root can
        // stand for one of these paths.
        Resources::Clear();
        Resources::SetRoot(m_root);
        Log::Clear();
    }

    void TearDown() override
    {
        Resources::Clear();
        Resources::SetRoot({});
        // With an error code, a failed removal does not throw out of the teardown.
        std::error_code error;
        std::filesystem::remove_all(m_root, error);
    }

    // Takes a path as the loader spells it, without folder root or extension: "tasks/task_back_3"
    // becomes sprites/tasks/task_back_3.png under the root.
    void Write(const std::string& path)
    {
        const auto file = m_root / "sprites" / (path + ".png");
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a test loads it.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(kOnePixelPng), sizeof(kOnePixelPng));
    }

    // Loading a path again must give the same Sprite object. All files here hold the same pixel,
    // so only the pointer tells which picture was found.
    static std::shared_ptr<Sprite> At(const char* path) { return Resources::LoadSprite(path); }

    std::filesystem::path m_root;
};

// The sprites are fetched while the table is built, and the loop then compares each with the
// picture at the expected path.
TEST_F(ResourcesLoaderPathsTest, EachPictureIsFoundAtItsPathOrItsFallback)
{
    struct Case
    {
        const char* what;
        std::shared_ptr<Sprite> got;
        const char* expected; // path of the picture it must be; null: none
    };
    // The fallback depends on the kind of picture. A missing plain or blue icon gives Korvid's:
    // game 4 has no file and gets gameIcon_korvid. A missing greyed icon gives the unknown one, as
    // game 2 shows. A feature without a picture gets the default icon, but one that is not
    // available gets the unknown icon even though its own file exists. Task cards, skip buttons
    // and the disabled board have no fallback and come back null.
    const Case cases[] = {
        {"own icon", ResourcesLoader::GetGameIconSprite(2), "gameIcons/gameIcon_Zibba"},
        {"id 0", ResourcesLoader::GetGameIconSprite(0), "gameIcons/gameIcon_unknown"},
        {"icon missing", ResourcesLoader::GetGameIconSprite(4), "gameIcons/gameIcon_korvid"},
        {"no such game", ResourcesLoader::GetGameIconSprite(9), "gameIcons/gameIcon_korvid"},
        {"blue missing", ResourcesLoader::GetBlueGameIconSprite(2),
         "gameIcons/gameIcon_korvid_blue"},
        {"own greyed", ResourcesLoader::GetUnavailableGameIconSprite(1),
         "gameIcons/gameIcon_Korvid_unavailable"},
        {"greyed missing", ResourcesLoader::GetUnavailableGameIconSprite(2),
         "gameIcons/gameIcon_unknown"},
        {"task card", ResourcesLoader::GetTaskBackgroundSprite(3), "tasks/task_back_3"},
        {"task card missing", ResourcesLoader::GetTaskBackgroundSprite(4), nullptr},
        {"pack card", ResourcesLoader::GetTimerTaskBackgroundSprite("Gold"),
         "tasks/timerTask_back_Gold"},
        {"close", ResourcesLoader::GetCloseTaskBtnSprite(3), "tasks/btn_close_3"},
        {"skip", ResourcesLoader::GetSkipTaskBtnSprite("Gold"), "tasks/btn_skip_Gold"},
        {"skip missing", ResourcesLoader::GetSkipTaskBtnSprite("Wooden"), nullptr},
        {"clock", ResourcesLoader::GetClockIconSprite("Gold"), "tasks/clockIcon_Gold"},
        {"shop", ResourcesLoader::GetShopBackgroundSprite(3), "shop/shop_bg_3"},
        {"any by id", ResourcesLoader::GetSprite("extra/thing_", 4), "extra/thing_4"},
        {"generic", ResourcesLoader::Get<Sprite>("extra/thing_4"), "extra/thing_4"},
        {"feature", ResourcesLoader::GetFeatureIconSprite("combo", true),
         "features/feature_icon_combo"},
        {"feature not available", ResourcesLoader::GetFeatureIconSprite("combo", false),
         "features/feature_icon_unknown"},
        {"feature picture missing", ResourcesLoader::GetFeatureIconSprite("rollBack", true),
         "features/feature_icon_default"},
        {"board", ResourcesLoader::GetFeatureBoardSprite(true), "features/feature_board"},
        {"board disabled missing", ResourcesLoader::GetFeatureBoardSprite(false), nullptr},
    };
    for (const Case& c : cases)
    {
        if (c.expected)
        {
            // Checked before the comparison: if both the result and the expected picture were
            // missing, two nulls would compare equal and the case would pass.
            ASSERT_NE(c.got, nullptr) << c.what;
            EXPECT_EQ(c.got, At(c.expected)) << c.what;
        }
        else
        {
            EXPECT_EQ(c.got, nullptr) << c.what;
        }
    }
}

// Only strings are compared here, so no content folder is needed and the named files need not
// exist.
TEST(ResourcesLoaderTest, PathsSpellTheGamesAsTheirMemberNames)
{
    EXPECT_EQ(ResourcesLoader::GameIconPath(5), "gameIcons/gameIcon_Ostrel");
    EXPECT_EQ(ResourcesLoader::GameIconPath(0), "gameIcons/gameIcon_unknown");
    EXPECT_EQ(ResourcesLoader::BlueGameIconPath(6), "gameIcons/gameIcon_Murrel_blue");
    EXPECT_EQ(ResourcesLoader::UnavailableGameIconPath(3), "gameIcons/gameIcon_Dravik_unavailable");
    // An id without a member is written as its number.
    EXPECT_EQ(ResourcesLoader::GameIconPath(12), "gameIcons/gameIcon_12");
    // The feature's key goes into the path unchanged.
    EXPECT_EQ(ResourcesLoader::FeatureIconPath("holdZone"), "features/feature_icon_holdZone");
}

// Over the shipped content and configuration.
class ShippedPicturesTest : public test::GameTest
{
};

// Gathers every picture under a readable label first and checks them all in one loop at the end,
// so a new kind of picture only needs another entry in the list.
TEST_F(ShippedPicturesTest, EveryPathTheConfigurationCanProduceIsAShippedPicture)
{
    const Balance& balance = Balance::Instance();
    std::vector<std::pair<std::string, std::shared_ptr<Sprite>>> found;
    auto game = [&](int id)
    {
        const std::string at = " of game " + std::to_string(id);
        // The three icons are loaded by their bare paths. GetGameIconSprite and its blue and
        // greyed fellows would answer with a fallback and hide a missing file.
        found.emplace_back("icon" + at, Resources::LoadSprite(ResourcesLoader::GameIconPath(id)));
        found.emplace_back("blue icon" + at,
                           Resources::LoadSprite(ResourcesLoader::BlueGameIconPath(id)));
        found.emplace_back("greyed icon" + at,
                           Resources::LoadSprite(ResourcesLoader::UnavailableGameIconPath(id)));
        // The task card's getter gives null for a missing file, so it can be asked directly.
        found.emplace_back("task card" + at, ResourcesLoader::GetTaskBackgroundSprite(id));
        found.emplace_back("close button" + at, ResourcesLoader::GetCloseTaskBtnSprite(id));
        found.emplace_back("shop card" + at, ResourcesLoader::GetShopBackgroundSprite(id));
        // GetSprite joins the prefix and the number, as "extra/thing_" with 4 gives
        // "extra/thing_4" in the table above.
        found.emplace_back("star" + at,
                           ResourcesLoader::GetSprite(ResourcesLoader::kUnactiveStar, id));
    };
    for (const auto& [name, record] : balance.GamesDictionary)
        game(record.id);
    // Pack pictures go by the pack's name, not by its key in the dictionary.
    for (const auto& [key, pack] : balance.TaskPackDictionary)
    {
        found.emplace_back("pack card " + pack.name,
                           ResourcesLoader::GetTimerTaskBackgroundSprite(pack.name));
        found.emplace_back("skip " + pack.name, ResourcesLoader::GetSkipTaskBtnSprite(pack.name));
        found.emplace_back("clock " + pack.name, ResourcesLoader::GetClockIconSprite(pack.name));
    }
    // The icon's path comes from the feature's resourceKey; the game and feature names only label
    // a failure.
    for (const auto& [gameName, features] : balance.FullFeaturesDictionary)
        for (const auto& [name, feature] : features)
            found.emplace_back(
                "feature " + gameName + "/" + name,
                Resources::LoadSprite(ResourcesLoader::FeatureIconPath(feature.resourceKey)));
    // Gold pictures, unlike those of the task packs, go by the dictionary key.
    for (const auto& [key, pack] : balance.GoldPacksDictionary)
        found.emplace_back("gold " + key, Resources::LoadSprite("shop/shop_gold_" + key));
    // Pictures at fixed paths, among them the fallbacks themselves, which have nothing further to
    // fall back to.
    for (const char* path :
         {ResourcesLoader::kUnknownGameIcon, ResourcesLoader::kFallbackGameIcon,
          ResourcesLoader::kFallbackBlueGameIcon, ResourcesLoader::kUnknownFeatureIcon,
          ResourcesLoader::kDefaultFeatureIcon, ResourcesLoader::kFeatureBoard,
          ResourcesLoader::kFeatureBoardDisabled, ResourcesLoader::kActiveStar, "taskBox",
          "icons/brickvale"})
        found.emplace_back(path, Resources::LoadSprite(path));
    ASSERT_GT(found.size(), 100u); // the shipped configuration was read
    for (const auto& [what, sprite] : found)
    {
        // Has to stop the test on null, since the next line reads the sprite's width.
        ASSERT_NE(sprite, nullptr) << what;
        EXPECT_GE(sprite->Width(), 64) << what;
    }
    // The fallbacks land on Korvid's own pictures: one file, whatever the letter case.
    EXPECT_EQ(ResourcesLoader::GetGameIconSprite(7), ResourcesLoader::GetGameIconSprite(1));
    // Game 7 has no pictures of its own, so its blue icon is Korvid's blue one.
    EXPECT_EQ(ResourcesLoader::GetBlueGameIconSprite(7), ResourcesLoader::GetBlueGameIconSprite(1));
    // The greyed icon falls back to the unknown picture instead, the same one that id 0 gets.
    EXPECT_EQ(ResourcesLoader::GetUnavailableGameIconSprite(7),
              ResourcesLoader::GetGameIconSprite(0));
    // A feature shows its own icon only while it can be bought: a player of a high level
    // can buy a feature without a parent, and none whose parent is missing.
    Data::SetInt(30, User::kLevelKey);
    // Comes after the level is stored, so that the user is set up with level 30.
    User::ForcedInit();
    // A copy, so changing its parent below leaves the shared balance as it was.
    Feature available = balance.GetFeaturesDictionaryFor("Korvid")->At("NextFigure");
    available.parentID = 0;
    ASSERT_TRUE(FeatureRules::IsAvailabe(available));
    // Differs from the available feature in its parent alone: 0 means none, while 999 names a
    // parent that is not there. Both keep the same resourceKey, so the different icons below can
    // come only from availability.
    Feature unavailable = available;
    unavailable.parentID = 999;
    ASSERT_FALSE(FeatureRules::IsAvailabe(unavailable));
    EXPECT_EQ(available.GetIconResource(),
              Resources::LoadSprite(ResourcesLoader::FeatureIconPath(available.resourceKey)));
    EXPECT_EQ(unavailable.GetIconResource(),
              Resources::LoadSprite(ResourcesLoader::kUnknownFeatureIcon));
    // Cards stretch with round corners.
    EXPECT_EQ(ResourcesLoader::GetTaskBackgroundSprite(1)->border, art::kCardBorder);
    // A game icon has no border, so it is not stretched in slices as a card is.
    EXPECT_EQ(ResourcesLoader::GetGameIconSprite(1)->border, 0);
}

} // namespace
} // namespace bv
