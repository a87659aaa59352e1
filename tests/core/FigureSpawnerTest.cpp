/*
 * Checks which figure the spawner deals next and how figures move through the current, next and
 * hold slots. Some tests draw templates straight from the spawner through DealName, others fill
 * the slots with DealLine or Spawn and read the names there. The sources of a deal are the bag,
 * the single block chance, the testing list and the tutorial list, and each test sets up the one
 * it wants before it draws. The spawner keeps its place in the bag between draws, so a test that
 * counts a cycle must first start a new one.
 */
#include "games/korvid/KorvidSceneFixture.h"

#include "core/FigureSpawner.h"
#include "core/GameController.h"

#include <set>
#include <string>
#include <vector>

namespace bv::test
{
namespace
{

class FigureSpawnerTest : public KorvidSceneTest
{
protected:
    static FigureSpawner& Spawner() { return *FigureSpawner::instance; }
    // Each call is a real draw that moves the spawner on, so call it once per deal and keep the
    // name if it is needed twice.
    static std::string DealName() { return Spawner().GetRandomFigureTemplate()->Name(); }
    static void SetSingleBlockChance(int percent)
    {
        GameController::instance->SingleBlockSpawnChance = percent;
    }
};

TEST_F(FigureSpawnerTest, FirstSpawnFillsCurrentAndNextAndLeavesHoldEmpty)
{
    ASSERT_TRUE(GameController::CurrentFigure);
    ASSERT_TRUE(GameController::NextFigure);
    EXPECT_FALSE(GameController::HoldFigure);
    EXPECT_FALSE(GameController::CurrentFigure.Is(GameController::NextFigure.Get()));
    EXPECT_EQ(GameController::CurrentFigure->FigType, FigureType::Current);
    EXPECT_EQ(GameController::NextFigure->FigType, FigureType::Next);
}

TEST_F(FigureSpawnerTest, EachCycleOfTheBagDealsEveryTemplateOnce)
{
    // At 0 no single block can take the place of a bag figure and spoil the count.
    SetSingleBlockChance(0);
    const int templates = static_cast<int>(Spawner().m_Figures.size());
    ASSERT_GT(templates, 1);
    Spawner().m_SpawnFiguresSize = 0; // the next deal opens a cycle
    for (int cycle = 0; cycle < 3; ++cycle)
    {
        SCOPED_TRACE(cycle);
        std::set<std::string> dealt;
        for (int i = 0; i < templates; ++i)
            dealt.insert(DealName());
        // The set drops repeats, so a template dealt twice in a cycle shows as a smaller size:
        // with four templates, A B A C would give 3.
        EXPECT_EQ(static_cast<int>(dealt.size()), templates);
        EXPECT_EQ(Spawner().m_SpawnFiguresSize, 0);
    }
}

TEST_F(FigureSpawnerTest, SingleBlockChanceDecidesEveryDeal)
{
    const struct
    {
        // Only 100 and 0 give a certain outcome; a value between them would make the test random.
        int percent;
        bool always;
    } cases[] = {{100, true}, {0, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.percent);
        SetSingleBlockChance(c.percent);
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ(DealName() == "Figure_SingleBlock", c.always) << "deal " << i;
    }
}

TEST_F(FigureSpawnerTest, TestingModeDealsItsListInOrderAgainAndAgain)
{
    FigureSpawner& spawner = Spawner();
    spawner.m_testingMode = true;
    spawner.m_testingFigures = {spawner.GetFigureByName("Figure_T_0"),
                                spawner.GetFigureByName("Figure_I_90"),
                                spawner.GetFigureByName("Figure_O_0")};
    SetSingleBlockChance(100); // testing mode wins over the single block
    std::string order;
    // Seven deals from a list of three go round twice and begin a third time, so the wrap is
    // crossed two times.
    for (int i = 0; i < 7; ++i)
        order += DealName() + " ";
    EXPECT_EQ(order, "Figure_T_0 Figure_I_90 Figure_O_0 Figure_T_0 Figure_I_90 Figure_O_0 "
                     "Figure_T_0 ");
}

TEST_F(FigureSpawnerTest, SetFigureLineRebuildsTheSlotsFromTemplateNames)
{
    // The arguments are the next, the current and the hold figure, in that order.
    DealLine("Figure_Z_0", "Figure_J_180", "Figure_SingleBlock");
    EXPECT_EQ(GameController::NextFigure->gameObject().Name(), "Figure_Z_0");
    EXPECT_EQ(GameController::CurrentFigure->gameObject().Name(), "Figure_J_180");
    EXPECT_EQ(GameController::HoldFigure->gameObject().Name(), "Figure_SingleBlock");
    EXPECT_EQ(GameController::HoldFigure->FigType, FigureType::Hold);

    DealLine("Figure_O_0", "Figure_T_90", "");
    EXPECT_EQ(GameController::CurrentFigure->gameObject().Name(), "Figure_T_90");
    // The first line had filled the hold slot, so a new line also clears what the old one left.
    EXPECT_FALSE(GameController::HoldFigure);
}

TEST_F(FigureSpawnerTest, SkipThrowsTheCurrentFigureAwayAndDealsTheNext)
{
    DealLine("Figure_O_0", "Figure_L_90");
    // Both references are taken before the skip, because afterwards the slots hold other figures.
    Ref<Figure> skipped = GameController::CurrentFigure;
    Ref<Figure> next = GameController::NextFigure;
    Spawner().SkipFigure();
    EXPECT_TRUE(GameController::CurrentFigure.Is(next.Get()));
    EXPECT_TRUE(skipped->IsDrawed());
    StepFrames(30);
    // The skipped figure still exists right after the skip; its object is destroyed within these
    // frames, which makes the reference invalid.
    EXPECT_FALSE(skipped.IsValid());
    EXPECT_TRUE(GameController::NextFigure);
}

TEST_F(FigureSpawnerTest, TutorialFiguresComeFirstInTheirOrder)
{
    GameController::instance->IsTutorialRunning = [] { return true; };
    // Each figure taken from the current slot makes the dealer move next up and deal.
    std::vector<std::string> dealt;
    for (int i = 0; i < 4; ++i)
    {
        GameController::CurrentFigure.Reset();
        Spawner().Spawn();
        dealt.push_back(GameController::NextFigure->gameObject().Name());
    }
    // Removed only after the fourth deal, so that deal came from the bag while the tutorial was
    // still reported as running.
    GameController::instance->IsTutorialRunning = nullptr;
    EXPECT_EQ(std::vector<std::string>(dealt.begin(), dealt.begin() + 3),
              (std::vector<std::string>{"Figure_L", "Figure_I", "Figure_J"}));
    // The list used up, the bag deals again.
    EXPECT_TRUE(Spawner().GetFigureByName(dealt[3]));
    EXPECT_TRUE(Spawner().m_tutorialFigures.empty());
}

} // namespace
} // namespace bv::test
