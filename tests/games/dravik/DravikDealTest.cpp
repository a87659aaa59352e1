/*
 * Checks how Dravik builds its board, deals its blocks, parks one on hold and scores a move. The
 * scene tests step real frames and read the game's singletons, while the score test works on a
 * controller of its own without a scene. Where the slots matter, a test deals known blocks first
 * and keeps references to them, so that it can tell the same object moving on from a new one of
 * the same kind.
 */
#include "DravikSceneFixture.h"

#include "core/FigureSpawner.h"
#include "core/GameController.h"
#include "core/GameHeader.h"
#include "core/Grid.h"
#include "core/GridCell.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "games/dravik/BlockSpawnerDravik.h"
#include "games/dravik/Block_Dravik.h"
#include "games/dravik/GameControllerDravik.h"

#include <cmath>
#include <set>
#include <vector>

namespace bv::test
{
namespace
{

class DravikDealTest : public DravikSceneTest
{
};

int CellsOnBoard()
{
    const Grid& grid = *Grid::instance;
    int count = 0;
    for (int x = 0; x < grid.Columns(); ++x)
        for (int y = 0; y < grid.Rows(); ++y)
            count += grid.GetCell(x, y) ? 1 : 0;
    return count;
}

TEST_F(DravikDealTest, BoardIsBuiltOneCellPerFrameInRandomOrder)
{
    // Loads the scene itself, because the counting has to begin while the board is still being
    // built.
    SceneManager::LoadScene("Dravik");
    StepFrames(1);
    const int total = Grid::instance->Columns() * Grid::instance->Rows();
    std::vector<Vec2Int> order;
    int frames = 0;
    // The limit of two frames a cell, 60 for a board of 5 by 6, ends the loop if the board is
    // never finished.
    for (int last = CellsOnBoard(); !Grid::instance->IsInstantiatedGrid && frames < 2 * total;
         ++frames)
    {
        StepFrames(1);
        const int now = CellsOnBoard();
        // A frame that adds no cell is allowed; only two or more at once fail.
        ASSERT_LE(now - last, 1) << "more than one cell in a frame";
        // Scans only when a cell was added. Cells that stood before the loop are taken in by the
        // first scan, in column order.
        for (int x = 0; x < Grid::instance->Columns() && now > last; ++x)
            for (int y = 0; y < Grid::instance->Rows(); ++y)
                if (Grid::instance->GetCell(x, y) &&
                    std::find(order.begin(), order.end(), Vec2Int{x, y}) == order.end())
                    order.push_back({x, y});
        last = now;
    }
    EXPECT_TRUE(Grid::instance->IsInstantiatedGrid);
    EXPECT_EQ(CellsOnBoard(), total);
    ASSERT_EQ(static_cast<int>(order.size()), total);
    std::vector<Vec2Int> columnOrder;
    for (int x = 0; x < Grid::instance->Columns(); ++x)
        for (int y = 0; y < Grid::instance->Rows(); ++y)
            columnOrder.push_back({x, y});
    // Thirty cells have 30! orders, so a shuffle that happens to give the column order is not a
    // practical concern.
    EXPECT_NE(order, columnOrder);
    WaitUntilReady();
    EXPECT_TRUE(IsReady()) << "the first deal follows the board";
}

TEST_F(DravikDealTest, DealtBlockIsBornByItsClipThenRestsAtItsSlotSize)
{
    Deal('r', 'g');
    // Kept to show below that this very object moves on to the current slot once the tap has used
    // up the block in hand.
    const Ref<Figure> oldNext = GameController::NextFigure;
    TapCell(0, 0);
    auto* born = dynamic_cast<Block_Dravik*>(GameController::NextFigure.Get());
    ASSERT_NE(born, nullptr);
    ASSERT_FALSE(GameController::NextFigure.Is(oldNext.Get()));
    EXPECT_FALSE(born->WasBorn());
    // Right after the tap the clip is still near its start, so the block is less than half as
    // large as its slot makes it.
    EXPECT_LT(born->transform().LocalScale().x, 0.5f * born->m_nextFigureScaleFactor);

    // Covers both the birth clip and the glide of the old next block; a shorter wait would measure
    // them halfway.
    StepSeconds(0.6);
    EXPECT_TRUE(born->WasBorn());
    EXPECT_NEAR(born->transform().LocalScale().x, born->m_nextFigureScaleFactor, 0.01f);
    // The old next block glided to the current slot and grew to its size.
    const Figure* current = GameController::CurrentFigure.Get();
    ASSERT_TRUE(GameController::CurrentFigure.Is(oldNext.Get()));
    EXPECT_NEAR(current->transform().LocalScale().x, current->m_currentFigureScaleFactor, 0.01f);
    const Vec2 zone = FigureSpawner::CurrentFigurePosition();
    EXPECT_NEAR(current->transform().Position().x, zone.x, 1e-4f);
    EXPECT_NEAR(current->transform().Position().y, zone.y, 1e-4f);
}

TEST_F(DravikDealTest, MultiColourChanceDecidesEveryRandomDeal)
{
    auto* controller = dynamic_cast<GameControllerDravik*>(GameController::instance.Get());
    ASSERT_NE(controller, nullptr);
    FigureSpawner& spawner = *FigureSpawner::instance;
    // At the two ends of the range the outcome is certain, so 20 draws are enough and no seed is
    // needed.
    for (const int chance : {0, 100})
    {
        SCOPED_TRACE(chance);
        controller->MultiColorBlock = chance;
        std::set<std::string> dealt;
        for (int i = 0; i < 20; ++i)
            dealt.insert(spawner.GetRandomFigureTemplate()->Name());
        // At 100 the set has to shrink to this one name. At 0 only its absence is checked, since
        // the other names drawn may vary.
        if (chance == 100)
            EXPECT_EQ(dealt, std::set<std::string>{"DravikBlock_Multi"});
        else
            EXPECT_EQ(dealt.count("DravikBlock_Multi"), 0u);
    }
    // Shows that the template can be found by name, so its absence at chance 0 comes from the draw
    // and not from a missing template.
    EXPECT_TRUE(spawner.GetFigureByName("DravikBlock_Multi").IsValid());
}

TEST_F(DravikDealTest, TapOnTheBlockInHandParksItOnHold)
{
    GameController::instance->HoldZoneAvailable = true;
    GameHeader::instance->Init();
    Deal('r', 'g');
    // Both references are taken before the tap, which changes what the slots hold.
    const Ref<Figure> current = GameController::CurrentFigure;
    const Ref<Figure> next = GameController::NextFigure;
    // The press aims at the block itself and not at a board cell, where a tap would place it.
    const Vec2 at = Camera::Main()->WorldToScreenPoint(Vec3(current->CenterOfFigure(), 0.0f));
    Input::InjectPress(at);
    StepFrames(1);
    Input::InjectRelease(at);
    StepFrames(1);
    EXPECT_TRUE(GameController::HoldFigure.Is(current.Get()));
    EXPECT_TRUE(GameController::CurrentFigure.Is(next.Get()));
    // Finding nothing but dots and line breaks means an empty board, so the test relies on the
    // board being empty before the tap.
    EXPECT_EQ(BoardAscii().find_first_not_of(".\n"), std::string::npos) << "nothing placed";
}

TEST(DravikScoreTest, MatchedBlocksScoreWithAndWithoutTheBonus)
{
    // With a bonus of 4, six matched blocks give 1 + 2 + 3 + 4 = 10; with a bonus of 3 they give 1
    // + 2 + 3 = 6, so blocks past the cap add nothing. The last case comes to 2 + 2 * (40 + 6) =
    // 94.
    const struct
    {
        int matchBonus;
        int rows;
        int combo;
        int matched;
        int bonus; // the matched part
        int score;
    } cases[] = {
        {0, 0, 1, 0, 0, 2},          // a plain tap scores drawingScore
        {0, 0, 1, 3, 3, 2 + 3},      // without the bonus each block counts 1
        {0, 0, 1, 6, 6, 2 + 6},      // a cell counted twice counts twice
        {4, 0, 1, 3, 6, 2 + 6},      // 1 + 2 + 3
        {4, 0, 1, 6, 10, 2 + 10},    // capped at 1 + 2 + 3 + 4
        {4, 0, 1, 0, 0, 2},          // nothing matched
        {0, 1, 1, 3, 3, 2 + 20 + 3}, // one row and its match
        {3, 2, 2, 6, 6, 2 + 2 * (2 * 20 + 6)},
    };
    GameControllerDravik controller;
    controller.MinScoreByMove = 2;
    controller.ScorePerOneRow = 20;
    // The first two entries equal one and two times ScorePerOneRow, and no case has more than two
    // rows, so the expected scores fit either way of counting rows.
    controller.m_rowsScores = {20, 40, 70, 110};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "bonus " << c.matchBonus << ", " << c.matched
                                        << " matched, " << c.rows << " rows");
        controller.MatchBonus = c.matchBonus;
        // The matched part is checked on its own first, which tells a wrong bonus from a wrong
        // total.
        EXPECT_EQ(controller.GetBonusScorePerMathcedBlocks(c.matched), c.bonus);
        EXPECT_EQ(controller.CalculateScore(c.rows, c.combo, c.matched), c.score);
    }
}

} // namespace
} // namespace bv::test
