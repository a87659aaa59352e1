#include "KorvidSceneFixture.h"

#include "core/GameController.h"

#include <string>
#include <vector>

namespace bv::test
{
namespace
{

class KorvidReplayTest : public KorvidSceneTest
{
};

struct RecordedMove
{
    const char* figure; // what the dealer must have dealt
    Vec2Int anchor;     // where it was dropped
};

// A whole game from the first deal to game over with the fixture's seed: every figure
// dragged from the current slot and dropped through the input. Rows are cleared on the
// way, so the final board also shows that the rows above dropped as they should.
const std::vector<RecordedMove> kRun = {
    {"Figure_J_0", {0, 0}},   {"Figure_I_0", {2, 0}},   {"Figure_T_180", {3, 0}},
    {"Figure_J_270", {5, 1}}, {"Figure_S_90", {4, 2}},  {"Figure_I_90", {4, 4}},
    {"Figure_L_270", {0, 4}}, {"Figure_L_90", {5, 2}},  {"Figure_Z_90", {0, 2}},
    {"Figure_O_0", {6, 2}},   {"Figure_T_270", {3, 2}}, {"Figure_T_90", {5, 2}},
    {"Figure_T_0", {1, 3}},   {"Figure_L_0", {6, 5}},   {"Figure_S_0", {3, 4}},
    {"Figure_J_180", {0, 5}}, {"Figure_L_180", {7, 4}}, {"Figure_J_90", {1, 5}},
    {"Figure_Z_0", {2, 5}},   {"Figure_Z_0", {3, 6}},   {"Figure_Z_90", {6, 5}},
    {"Figure_S_0", {0, 6}},   {"Figure_L_0", {3, 9}},   {"Figure_T_180", {0, 8}},
    {"Figure_L_90", {5, 7}},
};

constexpr const char* kFinalBoard = ".#.#....\n"
                                    "####.###\n"
                                    ".#####.#\n"
                                    "##.##.##\n"
                                    "#######.\n"
                                    "##.##.##\n"
                                    ".#.#####\n"
                                    ".#######\n"
                                    ".##.####\n"
                                    "######.#\n";
constexpr int kFinalScore = 150;

TEST_F(KorvidReplayTest, RecordedRunEndsOnTheRecordedBoardAndScore)
{
    for (size_t i = 0; i < kRun.size(); ++i)
    {
        SCOPED_TRACE(testing::Message() << "move " << i + 1);
        WaitUntilReady();
        ASSERT_FALSE(GameController::instance->IsEndOfGame());
        Ref<Figure> figure = GameController::CurrentFigure;
        ASSERT_TRUE(figure);
        ASSERT_EQ(figure->gameObject().Name(), kRun[i].figure);
        WaitAtRest(figure);
        DragTo(*figure, kRun[i].anchor);
        ASSERT_FALSE(figure.IsValid()) << "not placed";
    }
    WaitUntilReady();
    EXPECT_EQ(BoardAscii(), kFinalBoard);
    EXPECT_EQ(GameController::CurrScore(), kFinalScore);
    EXPECT_TRUE(GameController::instance->IsEndOfGame());
}

} // namespace
} // namespace bv::test
