/*
 * Covers gold figures in both pentomino games, from the feature level that sets their chance,
 * through the deal, to the gold cells they leave and the points those pay. The scene's controller
 * carries the chance, the score and the combo counter, so tests that depend on one of these set it
 * themselves. Where gold is not the thing dealt by chance, MakeGold turns the current figure gold
 * before it is traced.
 */
#include "PentominoSceneFixture.h"

#include "art/ZibbaArt.h"
#include "core/FigureSpawner.h"
#include "core/GameController.h"
#include "core/Grid.h"
#include "core/GridCell.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "games/zibba/FigureZibba.h"
#include "games/zibba/GameController_Zibba.h"
#include "progression/Feature.h"

#include <string>
#include <vector>

namespace bv::test
{
namespace
{

using Z = ZibbaShape;

class PentominoGoldTest : public BothPentominoScenesTest
{
protected:
    // The cast to a reference throws if the scene runs another kind of controller, so a wrong
    // setup fails here and not in a later check.
    static GameController_Zibba& Controller()
    {
        return dynamic_cast<GameController_Zibba&>(*GameController::instance);
    }
    static FigureZibba& Current()
    {
        return dynamic_cast<FigureZibba&>(*GameController::CurrentFigure);
    }

    /// The bottom row filled right of column 4, with gold cells at the given columns.
    static std::string BottomRowRightOfTheI(const std::vector<int>& goldColumns)
    {
        std::string row(static_cast<size_t>(Grid::instance->Columns()), '#');
        row.replace(0, 5, ".....");
        for (const int x : goldColumns)
            row[static_cast<size_t>(x)] = 'G';
        return row;
    }
};

TEST_P(PentominoGoldTest, TheGoldFigureFeatureSetsTheChanceOfAGoldFigure)
{
    Feature* feature = Controller().Features ? Controller().Features->Find("GoldFigure") : nullptr;
    ASSERT_NE(feature, nullptr);
    ASSERT_TRUE(feature->values.has_value());
    const std::vector<int> values = *feature->values;
    // Level 0 means no gold figures, and level n takes the n-th value, at index n - 1. The loop
    // therefore runs up to and including the number of values.
    for (int level = 0; level <= static_cast<int>(values.size()); ++level)
    {
        SCOPED_TRACE(level);
        feature->SetLevel(level);
        Controller().InitFeatures();
        EXPECT_EQ(Controller().GoldFigureSpawnChance,
                  level == 0 ? 0 : values[static_cast<size_t>(level - 1)]);
    }
    feature->SetLevel(0);
}

TEST_P(PentominoGoldTest, DealtFiguresAreGoldWithTheFeaturesChance)
{
    // Only the two chances with a certain outcome are used, so the test does not depend on the
    // random numbers drawn.
    for (const int chance : {0, 100})
    {
        SCOPED_TRACE(chance);
        Controller().GoldFigureSpawnChance = chance;
        for (int deal = 0; deal < 6; ++deal)
        {
            // The figures already in line were made under the earlier chance. Skipping one brings
            // a newly made figure into the next slot, which is the one checked.
            FigureSpawner::instance->SkipFigure();
            StepFrames(1);
            auto& next = dynamic_cast<FigureZibba&>(*GameController::NextFigure);
            EXPECT_EQ(next.IsGold, chance == 100);
            const auto* block = next.transform().Children().front();
            const bool goldPicture =
                block->gameObject().GetComponent<SpriteRenderer>()->sprite == next.m_goldSprite;
            EXPECT_EQ(goldPicture, chance == 100);
        }
    }
}

TEST_P(PentominoGoldTest, AGoldFigureLeavesGoldCellsThatCountAsFilled)
{
    SetBoard("");
    DealLine(Z::Figure_P, Z::Figure_L);
    // Made gold by hand after the deal, so the result does not hang on the spawn chance.
    Current().MakeGold();
    Trace({{2, 5}, {2, 4}, {2, 3}, {2, 2}, {3, 2}});
    Lift();
    for (const Vec2Int c : std::vector<Vec2Int>{{2, 5}, {2, 4}, {2, 3}, {2, 2}, {3, 2}})
    {
        const GridCell* cell = Grid::instance->GetCell(c.x, c.y);
        EXPECT_EQ(cell->State, GridCellState::Gold);
        EXPECT_TRUE(cell->IsGold);
        EXPECT_TRUE(cell->gameObject().CompareTag("Full"));
        EXPECT_EQ(cell->MySprite(), zibba_art::GoldBlock());
    }
}

// A gold cell pays the game's gold-cell points when its row is cleared, on top of the
// shared move score; one in a row that stays pays nothing.
TEST_P(PentominoGoldTest, GoldCellsPayTheirPointsWhenTheirRowIsCleared)
{
    const struct
    {
        const char* name;
        bool goldFigure;
        std::vector<int> goldOnTheBoard; // columns of the bottom row
        bool rowAboveInstead;            // the I goes on row 1, clearing nothing
        int goldCellsPaid;
        int rowsCleared;
    } cases[] = {
        {"plain figure, no gold", false, {}, false, 0, 1},
        {"plain figure clears three gold cells", false, {5, 6, 7}, false, 3, 1},
        {"gold figure clears its own five", true, {}, false, 5, 1},
        {"gold figure and one gold cell", true, {6}, false, 6, 1},
        {"gold figure on a row that stays", true, {5}, true, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        WaitUntilReady();
        SetBoard(BottomRowRightOfTheI(c.goldOnTheBoard));
        DealLine(Z::Figure_T, Z::Figure_I);
        if (c.goldFigure)
            Current().MakeGold();
        // All cases play in one scene and the expected sum has no combo term, so score and combo
        // counter go back to zero before each move.
        GameController::SetCurrScore(0);
        GameController::instance->ComboCounter = 0;
        const int y = c.rowAboveInstead ? 1 : 0;
        Trace({{0, y}, {1, y}, {2, y}, {3, y}, {4, y}});
        Lift();
        const GameController& controller = *GameController::instance;
        const int expected = controller.MinScoreByMove + c.rowsCleared * controller.ScorePerOneRow +
                             c.goldCellsPaid * controller.GoldCellPoints;
        EXPECT_EQ(GameController::CurrScore(), expected);
        // With zero points per gold cell the sums above would agree even if gold were never paid.
        EXPECT_GT(controller.GoldCellPoints, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Games, PentominoGoldTest,
                         testing::Values(GameName::Zibba, GameName::Murrel), GameParamName);

} // namespace
} // namespace bv::test
