/*
 * Checks, once for Zibba and once for Murrel, what a freshly loaded scene holds: its tutorial
 * figures, the figures it can deal and its controller. Nothing is touched or traced; the tests
 * read the spawner, grid and controller instances once the fixture has loaded the scene. The
 * tutorial check joins the cell lists written below with the shapes of ZibbaFigureHolder, through
 * a search for a shape and anchor that cover the cells exactly.
 */
#include "PentominoSceneFixture.h"

#include "core/FigureSpawner.h"
#include "core/GameController.h"
#include "core/Grid.h"
#include "games/zibba/FigureZibba.h"
#include "games/zibba/GameControllerMurrel.h"
#include "games/zibba/GameController_Zibba.h"

#include <set>
#include <string>
#include <vector>

namespace bv::test
{
namespace
{

// One tutorial figure by its template name, with the cells it has to cover. The cells are compared
// as a set, so they need not form a path: the Murrel Y lists {5, 2} after {4, 3}.
struct TutorialStep
{
    const char* figure;
    std::vector<Vec2Int> cells;
};

// The cells each game's tutorial asks the player to trace, figure by figure.
const std::vector<TutorialStep> kZibbaTutorial = {
    {"Figure_J_180", {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}}},
    {"Figure_I_90", {{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}}},
    {"Figure_J", {{7, 3}, {7, 2}, {7, 1}, {7, 0}, {6, 0}}},
};
const std::vector<TutorialStep> kMurrelTutorial = {
    {"FigureMurrel_Y", {{7, 3}, {6, 3}, {5, 3}, {4, 3}, {5, 2}}},
    {"FigureMurrel_V", {{0, 3}, {1, 3}, {2, 3}, {2, 4}, {2, 5}}},
    {"FigureMurrel_V_2", {{1, 2}, {2, 2}, {3, 2}, {3, 1}, {3, 0}}},
    {"FigureMurrel_I", {{3, 7}, {3, 6}, {3, 5}, {3, 4}, {3, 3}}},
};

/// Whether the cells are one placement of one of the shapes.
bool IsOnePlacement(const std::vector<Shape>& shapes, const std::vector<Vec2Int>& cells)
{
    // As sets, the two sides compare equal whatever order their cells are listed in.
    const std::set<std::pair<int, int>> wanted = [&]
    {
        std::set<std::pair<int, int>> out;
        for (const Vec2Int c : cells)
            out.insert({c.x, c.y});
        return out;
    }();
    for (const Shape& shape : shapes)
        for (const Vec2Int p : shape.m_points)
        {
            // Try every point of the shape on the first cell.
            const Vec2Int anchor = cells.front() - p;
            // For the Murrel Y the first cell is {7, 3}. The shape {0,0}, {1,0}, {1,-1}, {2,0},
            // {3,0} fails with its first point there, but its point {3, 0} gives the anchor {4,
            // 3}, which covers exactly the wanted cells.
            std::set<std::pair<int, int>> covered;
            for (const Vec2Int q : shape.m_points)
                covered.insert({anchor.x + q.x, anchor.y + q.y});
            if (covered == wanted)
                return true;
        }
    return false;
}

class PentominoSceneSetUpTest : public BothPentominoScenesTest
{
protected:
    [[nodiscard]] const std::vector<TutorialStep>& Tutorial() const
    {
        return GetParam() == GameName::Murrel ? kMurrelTutorial : kZibbaTutorial;
    }
};

TEST_P(PentominoSceneSetUpTest, TheBoardHoldsTheTutorialsCellsAndItsFiguresFitThem)
{
    const Grid& grid = *Grid::instance;
    const std::vector<Ref<GameObject>>& templates = FigureSpawner::instance->m_tutorialFigures;
    // Has to stop the test on a mismatch, since the loop uses one index for both lists.
    ASSERT_EQ(templates.size(), Tutorial().size());
    for (size_t i = 0; i < templates.size(); ++i)
    {
        const TutorialStep& step = Tutorial()[i];
        SCOPED_TRACE(step.figure);
        EXPECT_EQ(templates[i]->Name(), step.figure);
        for (const Vec2Int c : step.cells)
            EXPECT_TRUE(c.x < grid.Columns() && c.y < grid.Rows());
        const auto* figure = templates[i]->GetComponent<FigureZibba>();
        ASSERT_NE(figure, nullptr);
        EXPECT_TRUE(
            IsOnePlacement(ZibbaFigureHolder::GetFigureShapes(figure->m_shapeType), step.cells));
    }
}

TEST_P(PentominoSceneSetUpTest, TheSceneDealsEveryPentominoAndTheSingleBlock)
{
    const FigureSpawner& spawner = *FigureSpawner::instance;
    std::set<std::string> names;
    for (const Ref<GameObject>& t : spawner.m_Figures)
    {
        const auto* figure = t->GetComponent<FigureZibba>();
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(t->Name(), TemplateName(figure->m_shapeType));
        EXPECT_EQ(figure->BlockCount(), 5);
        names.insert(t->Name());
    }
    // The names are gathered in a set, so a template listed twice would not raise the count. The
    // single block is held apart from m_Figures and checked on its own.
    EXPECT_EQ(names.size(), 12u);
    ASSERT_TRUE(spawner.m_singleBlock);
    EXPECT_EQ(spawner.m_singleBlock->GetComponent<FigureZibba>()->BlockCount(), 1);
}

TEST_P(PentominoSceneSetUpTest, EachGameRunsItsOwnControllerAndConfiguration)
{
    const GameController& controller = *GameController::instance;
    EXPECT_EQ(controller.m_game.name, ToString(GetParam()));
    EXPECT_EQ(controller.m_game.id, static_cast<int>(GetParam()));
    const bool isMurrel = dynamic_cast<const GameControllerMurrel*>(&controller) != nullptr;
    EXPECT_EQ(isMurrel, GetParam() == GameName::Murrel);
    // Expected for both games, so the Murrel controller has to be a GameController_Zibba as well.
    EXPECT_NE(dynamic_cast<const GameController_Zibba*>(&controller), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Games, PentominoSceneSetUpTest,
                         testing::Values(GameName::Zibba, GameName::Murrel), GameParamName);

} // namespace
} // namespace bv::test
