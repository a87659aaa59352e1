// The records' texts in the player's language, as the shipped configuration and tables give
// them: task names with their plural form and the timer's or the cumulative mark, the games'
// names and descriptions, the packs', achievements' and features' names, the features' icons.
#include "foundation/RunState.h"
#include "games/common/GameFixture.h"
#include "progression/Achievement.h"
#include "progression/Balance.h"
#include "progression/Feature.h"
#include "progression/Game.h"
#include "progression/Task.h"
#include "progression/User.h"
#include "services/Localization.h"
#include "services/LocalizationPackage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace bv
{
namespace
{

// Sets a language, asks the records for their text and compares it with the wording the shipped
// tables give. Task names are tested on tasks built by hand, while games, packs, achievements and
// features come from the shared Balance instance. Several tests switch the language halfway and
// ask the same object again, because a text kept from one language must not be shown in another.
// The localization package is reset around each test, inside the base fixture's own set-up and
// tear-down.
class TranslatedTextsTest : public test::GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        LocalizationPackage::Reset();
    }
    void TearDown() override
    {
        LocalizationPackage::Reset();
        GameTest::TearDown();
    }

    // Fills only what the name depends on. The timer and the two flags stay at their defaults
    // until the caller sets them.
    static Task RowsTask(int value)
    {
        Task task;
        task.nameKey = "task_type_1";
        task.taskType = 1;
        task.TaskValue = value;
        return task;
    }
    // Returns a reference into the shared records, so a level set through it acts on the feature
    // that Balance holds. The lookups are dereferenced directly, so the name must be one of
    // Korvid's features.
    static Feature& KorvidFeature(const std::string& name)
    {
        return *Balance::Instance().FullFeaturesDictionary.Find("Korvid")->Find(name);
    }
};

TEST_F(TranslatedTextsTest, ATaskNameCarriesItsPluralFormAndItsKind)
{
    struct Case
    {
        const char* language;
        int value;
        int timer;
        bool isTotal;
        const char* name;
    };
    // The number picks the plural form by the rules of the language. In Russian 111 takes the form
    // for many although it ends in 1, and 22 takes the form for a few. The German wording puts the
    // number after a colon and so needs no form.
    const Case cases[] = {
        {"English", 1, 0, false, "Remove 1 row"},
        {"English", 30, 150, false, "Remove 30 rows in 150 s"},
        {"English", 30, 0, true, "Remove 30 rows (over several games)"},
        {"Russian", 111, 0, true, "Убрать 111 линий (за несколько игр)"},
        {"Russian", 22, 90, false, "Убрать 22 линии за 90 с"},
        {"German", 1, 90, false, "Reihen entfernen: 1 in 90 s"},
    };
    for (const Case& c : cases)
    {
        Localization::SetLanguage(c.language);
        Task task = RowsTask(c.value);
        task.timer = c.timer;
        // The name follows the flag as well as the seconds, so the two are kept in step here.
        task.IsTimer = c.timer > 0;
        task.IsTotal = c.isTotal;
        EXPECT_EQ(task.GetNameTranslate(), c.name);
    }
    Localization::SetLanguage("French");
    EXPECT_EQ(RowsTask(5).GetHelpDescription(), "Chaque ligne complète effacée compte.");
}

TEST_F(TranslatedTextsTest, AKeptTaskNameFollowsTheLanguageAndTheTarget)
{
    Localization::SetLanguage("English");
    Task task = RowsTask(30);
    EXPECT_EQ(task.GetNameTranslate(), "Remove 30 rows");
    Localization::SetLanguage("Russian");
    EXPECT_EQ(task.GetNameTranslate(), "Убрать 30 линий");
    // The language stays the same and only the target changes: 21 needs another form than 30, so
    // the kept name has to be built again.
    task.TaskValue = 21;
    EXPECT_EQ(task.GetNameTranslate(), "Убрать 21 линию");
    // A copy made in one language reads in the other once that one is current.
    const Task copy = task;
    // The copy is const, so bringing its kept name up to date has to work through a const call.
    Localization::SetLanguage("English");
    EXPECT_EQ(copy.GetNameTranslate(), "Remove 21 rows");
}

TEST_F(TranslatedTextsTest, GamesPacksAndAchievementsReadInThePlayersLanguage)
{
    const BalanceRecords& balance = Balance::Instance();
    const Game* korvid = balance.FindGame(1);
    ASSERT_NE(korvid, nullptr);
    Localization::SetLanguage("Russian");
    EXPECT_EQ(korvid->GetNameTranslate(), "Корвид");
    EXPECT_EQ(korvid->GetShortDescriptionTranslate(), "Тяни фигуры, убирай линии");
    // The longer texts are compared with the table entry for the expected key. This checks how the
    // key is derived and lets the wording change freely.
    EXPECT_EQ(korvid->GetDescriptionTranslate(), Localization::Get("korvid_shop_desc"));
    EXPECT_EQ(korvid->GetHelpTranslate(), Localization::Get("korvid_help"));
    EXPECT_EQ(balance.TaskPackDictionary.Find("Wooden")->GetNameTranslate(), "Деревянный ящик");
    EXPECT_EQ(balance.GemsPacksDictionary.Find("Pack1")->GetNameTranslate(), "Горсть кристаллов");
    EXPECT_EQ(balance.GoldPacksDictionary.Find("Gold3")->GetNameTranslate(), "Сундук золота");

    Localization::SetLanguage("English");
    // Rows removed, stages 25, 100, 400 and on; none collected yet.
    const std::vector<Achievement>& achievements = balance.GetAchievementsFor("Korvid");
    const auto rows = std::find_if(achievements.begin(), achievements.end(),
                                   [](const Achievement& a) { return a.typeID == 2; });
    // The iterator is dereferenced next, so a missing entry must end the test here.
    ASSERT_NE(rows, achievements.end());
    EXPECT_EQ(rows->GetGeneratedNameTranslate(), "Remove 25 rows");
    // Stages count from 0, so 1 is the second threshold, 100. Stage 99 does not exist and gives
    // the name for 25 again.
    EXPECT_EQ(rows->GetStageNameTranslate(1), "Remove 100 rows");
    EXPECT_EQ(rows->GetStageNameTranslate(99), "Remove 25 rows");
}

TEST_F(TranslatedTextsTest, AFeatureNamesItsNextValueAndShowsTheIconOfItsState)
{
    Localization::SetLanguage("English");
    Feature& skip = KorvidFeature("SkipFigure");
    // The feature is shared, so its level is set first instead of being assumed. The name speaks
    // of the value the next level would bring: 1 at level 0, 2 at level 1.
    skip.SetLevel(0);
    EXPECT_EQ(skip.GetGeneratedNameTranslate(), "Skip 1 figure");
    skip.SetLevel(1);
    EXPECT_EQ(skip.GetGeneratedNameTranslate(), "Skip 2 figures");
    Localization::SetLanguage("Russian");
    EXPECT_EQ(skip.GetGeneratedNameTranslate(), "Пропуск 2 фигур");
    EXPECT_EQ(skip.GetDescriptionTranslate(), "Пропустите фигуру, которая не нравится.");

    // A new player's level is below every tier's: the feature is not available yet.
    const Feature& next = KorvidFeature("NextFigure");
    // States what the icon check relies on. If a new player's level already reached the tier, the
    // icon below would no longer be the expected one.
    ASSERT_LT(User::Instance().CurrentLevel().levelValue, next.GetTierValues().levelRequired);
    EXPECT_EQ(next.GetIconResourcePath(), "features/feature_icon_unknown");
}

} // namespace
} // namespace bv
