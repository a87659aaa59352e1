// The start of a game scene: paused while the board is built and the first figures are
// dealt, configured from the shipped "Games" entry, then resumed.
#include "BoardFixture.h"

#include "core/GameInitializer.h"
#include "games/korvid/FigureKorvid.h"
#include "games/korvid/FigureSpawnerKorvid.h"
#include "games/korvid/KorvidFigureHolder.h"
#include "progression/Balance.h"
#include "progression/GameStatistics.h"

#include <gtest/gtest.h>

#include <string>

namespace bv::test
{

namespace
{

class InitializerTest : public BoardTest
{
};

// Makes a template whose name, shape type and blocks all come from the one shape, so the three
// cannot disagree. A "Block" child is parented to the root for each point of the shape, with the
// point's integer coordinates as its local position.
Ref<GameObject> FigureTemplate(KorvidShape shape)
{
    Ref<GameObject> root = GameObject::CreateTemplate(std::string(KorvidFigureHolder::Name(shape)));
    root->AddComponent<FigureKorvid>().m_shapeType = shape;
    for (const Vec2Int p : KorvidFigureHolder::Points(shape))
        GameObject::Create("Block", &root->transform())
            ->transform()
            .SetLocalPosition({float(p.x), float(p.y)});
    return root;
}

} // namespace

TEST_F(InitializerTest, BuildsDealsAndResumesWithTheShippedRecord)
{
    const Game* korvid = Balance::Instance().FindGame("Korvid");
    ASSERT_NE(korvid, nullptr);

    // The grid is fully set up before the first frame, because the board is built from these
    // values once the initializer starts. Four columns and three rows give the three lines of four
    // dots expected at the end.
    Ref<GameObject> board = GameObject::Create("Grid");
    Grid& grid = board->AddComponent<Grid>();
    grid.m_columns = 4;
    grid.m_rows = 3;
    Ref<GameObject> cellTemplate = GameObject::CreateTemplate("Cell");
    cellTemplate->AddComponent<GridCell>();
    grid.m_cellTemplate = cellTemplate;

    Ref<GameObject> spawnerObject = GameObject::Create("FigureSpawner");
    auto& spawner = spawnerObject->AddComponent<FigureSpawnerKorvid>();
    spawner.m_Figures = {FigureTemplate(KorvidShape::Figure_O_0),
                         FigureTemplate(KorvidShape::Figure_I_90)};

    // A score left over from an earlier game. The final check for 0 means something because the
    // score is not 0 beforehand.
    GameStatistics::Instance().SetCurrScore(99);
    std::vector<bool> pauses;
    // Subscribed before the initializer exists, so that the pause raised on its first frame is
    // recorded too.
    ScopedSubscription token(GameController::ChangePauseStateEvent,
                             [&](bool p) { pauses.push_back(p); });

    Ref<GameObject> initializerObject = GameObject::Create("GameInitializer");
    auto& initializer = initializerObject->AddComponent<GameInitializer>();
    initializer.m_gameName = GameName::Korvid;

    StepFrames(1); // Start: paused, configured, board being built
    EXPECT_TRUE(m_controller->IsPause);
    EXPECT_FALSE(m_inputs->ActiveSelf());
    EXPECT_FALSE(initializer.IsGameStarted());
    // Building and dealing spread over several frames. The guard stops after ten more, so a start
    // that never finishes fails at the assertion below instead of hanging the run.
    for (int guard = 0; !initializer.IsGameStarted() && guard < 10; ++guard)
        StepFrames(1);
    token.Reset();

    ASSERT_TRUE(initializer.IsGameStarted());
    EXPECT_FALSE(m_controller->IsPause);
    EXPECT_TRUE(m_inputs->ActiveSelf());
    // Exactly one pause and then one resume. A repeated event or the opposite order would fail
    // here, which the IsPause flag alone would not show.
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    EXPECT_TRUE(grid.IsInstantiatedGrid);
    EXPECT_EQ(ReadArtOf(grid), "....\n....\n....");
    EXPECT_TRUE(GameController::CurrentFigure.IsValid());
    EXPECT_TRUE(GameController::NextFigure.IsValid());
    // The opening deal fills the current and next slots and leaves hold empty.
    EXPECT_FALSE(GameController::HoldFigure.IsValid());

    EXPECT_EQ(m_controller->m_game.name, "Korvid");
    EXPECT_EQ(m_controller->MinScoreByMove, korvid->drawingScore);
    EXPECT_EQ(m_controller->m_rowsScores, korvid->rowsScores);
    // The score for one row is the first entry of the list of row scores, so that list must not be
    // empty here.
    EXPECT_EQ(m_controller->ScorePerOneRow, korvid->rowsScores.front());
    EXPECT_EQ(m_controller->ExpPerAction, korvid->expPerAction);
    EXPECT_EQ(m_controller->CurrPlayMode, PlayMode::Free);
    EXPECT_EQ(GameStatistics::Instance().CurrentGameID(), korvid->id);
    EXPECT_EQ(GameController::CurrScore(), 0);
}

} // namespace bv::test
