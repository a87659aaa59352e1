// The pictures shipped as files: one per path, every name of the configuration served, cards
// that stretch with round corners, pictures a player can tell apart.
#include "art/ContentPictures.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace bv
{
namespace
{

// Feeds both the generator and the expected paths, so a name added here is at once required to
// have its pictures. A new feature key must also get an icon unlike all the others, and "Gold"
// beside "SuperGold" is needed by the look-alike test.
const art::ContentNames kNames{
    .packNames = {"WoodenPack", "Gold", "SuperGold"},
    .featureKeys = {"nextFigure", "holdZone", "combo", "rowsDropBonus", "singleBlock", "skipFigure",
                    "rollBack", "goldFigure", "multiColor", "matchBonus", "addedLater"},
    .goldPackKeys = {"Gold1", "Gold2", "Gold3"},
};

class ContentPicturesTest : public ::testing::Test
{
protected:
    // Runs before each test, so every test gets a freshly generated set of pictures.
    void SetUp() override
    {
        for (auto& picture : art::ContentPictures(kNames))
        {
            // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a
            // map holding a null sprite.
            ASSERT_NE(picture.sprite, nullptr) << picture.path;
            // emplace keeps the first entry and returns false for a repeated path, which exposes
            // the duplicate; assigning through operator[] would silently overwrite it.
            EXPECT_TRUE(m_pictures.emplace(picture.path, picture.sprite).second)
                << picture.path << " is made twice";
        }
    }

    // Null means that no picture was made for the path. The pointer is borrowed from m_pictures,
    // so it stays valid only as long as the fixture does.
    [[nodiscard]] const Sprite* At(const std::string& path) const
    {
        const auto it = m_pictures.find(path);
        return it == m_pictures.end() ? nullptr : it->second.get();
    }

    std::map<std::string, std::shared_ptr<Sprite>> m_pictures;
};

TEST_F(ContentPicturesTest, EveryNameOfTheConfigurationHasItsPictures)
{
    std::vector<std::string> wanted{"gameIcons/gameIcon_unknown",
                                    "tasks/star_active",
                                    "taskBox",
                                    "features/feature_icon_unknown",
                                    "features/feature_icon_default",
                                    "features/feature_board",
                                    "features/feature_board_disabled",
                                    "icons/brickvale"};
    // The empty suffix is the normal look, so 6 games by 3 looks add 18 paths.
    for (const char* game : {"Korvid", "Zibba", "Dravik", "Lantoro", "Ostrel", "Murrel"})
        for (const char* look : {"", "_blue", "_unavailable"})
            wanted.push_back(std::string("gameIcons/gameIcon_") + game + look);
    for (int id = 1; id <= 6; ++id)
        for (const char* kind :
             {"tasks/task_back_", "tasks/btn_close_", "tasks/star_unactive_", "shop/shop_bg_"})
            wanted.push_back(kind + std::to_string(id));
    for (const auto& pack : kNames.packNames)
        for (const char* kind : {"tasks/timerTask_back_", "tasks/btn_skip_", "tasks/clockIcon_"})
            wanted.push_back(kind + pack);
    for (const auto& key : kNames.featureKeys)
        wanted.push_back("features/feature_icon_" + key);
    for (const auto& key : kNames.goldPackKeys)
        wanted.push_back("shop/shop_gold_" + key);
    // A non-fatal check, so one run lists all the missing paths instead of stopping at the first.
    for (const auto& path : wanted)
        EXPECT_NE(At(path), nullptr) << path;
    EXPECT_EQ(At("icons/brickvale")->Width(), art::kAppIconPixels);
}

TEST_F(ContentPicturesTest, CardsCarryTheBorderTheyAreStretchedBy)
{
    for (const char* path : {"tasks/task_back_3", "tasks/timerTask_back_WoodenPack",
                             "shop/shop_bg_5", "features/feature_board", "boxes/box_back_ready"})
    {
        const Sprite* card = At(path);
        ASSERT_NE(card, nullptr) << path;
        EXPECT_EQ(card->border, art::kCardBorder) << path;
        // Strictly wider than both borders together, so at least one column is left between them
        // to stretch.
        EXPECT_GT(card->Width(), 2 * art::kCardBorder) << path;
        // The corner is clear, the middle is solid: the card is rounded and opaque.
        EXPECT_EQ(card->Pixels()[3], 0) << path;
        // Pixels are stored row by row, four bytes each, with alpha last. For a 10 x 10 card the
        // middle pixel starts at (5 * 10 + 5) * 4 = 220 and its alpha is byte 223.
        const size_t middle =
            (static_cast<size_t>(card->Height() / 2) * card->Width() + card->Width() / 2) * 4;
        EXPECT_EQ(card->Pixels()[middle + 3], 255) << path;
    }
}

TEST_F(ContentPicturesTest, PicturesOfOneKindCanBeToldApart)
{
    // Pictures are compared only within their own row, so likeness between two kinds goes
    // unreported. Every path must exist, because the loop below dereferences the result of At
    // directly.
    const std::vector<std::vector<std::string>> kinds{
        {"tasks/task_back_1", "tasks/task_back_2", "tasks/task_back_3", "tasks/task_back_4",
         "tasks/task_back_5", "tasks/task_back_6"},
        {"tasks/star_unactive_1", "tasks/star_unactive_4", "tasks/star_active"},
        // A "Super" pack is told from its plain namesake of the same metal.
        {"tasks/btn_skip_WoodenPack", "tasks/btn_skip_Gold", "tasks/btn_skip_SuperGold",
         "tasks/clockIcon_SuperGold"},
        {"tasks/timerTask_back_Gold", "tasks/timerTask_back_SuperGold"},
        {"shop/shop_gold_Gold1", "shop/shop_gold_Gold2", "shop/shop_gold_Gold3"},
        {"boxes/box_closed", "boxes/box_open", "boxes/box_unbought"},
        {"features/feature_board", "features/feature_board_disabled"},
    };
    // Starting j after i visits each pair once: the six task backs give 15 comparisons. Whole byte
    // vectors are compared, so a single differing byte is enough to pass.
    for (const auto& kind : kinds)
        for (size_t i = 0; i < kind.size(); ++i)
            for (size_t j = i + 1; j < kind.size(); ++j)
                EXPECT_NE(At(kind[i])->Pixels(), At(kind[j])->Pixels())
                    << kind[i] << " looks like " << kind[j];
    // A set keeps one copy of equal pixel data, so each repeated picture leaves it one short. The
    // eleven keys and the unknown icon must give 12 entries.
    std::set<std::vector<uint8_t>> featureIcons;
    for (const auto& key : kNames.featureKeys)
        featureIcons.insert(At("features/feature_icon_" + key)->Pixels());
    // Counting the unknown icon too catches a key that was merely given that picture.
    featureIcons.insert(At("features/feature_icon_unknown")->Pixels());
    EXPECT_EQ(featureIcons.size(), kNames.featureKeys.size() + 1) << "two features look alike";
}

} // namespace
} // namespace bv
