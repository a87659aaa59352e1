#include "OstrelSceneFixture.h"

#include "core/DrawFigure.h"
#include "engine/GameObject.h"
#include "games/ostrel/GridOstrel.h"
#include "scenes/OstrelScene.h"

namespace bv::test
{

namespace
{

GridOstrel& Board()
{
    return static_cast<GridOstrel&>(*Grid::instance);
}

} // namespace

void OstrelSceneTest::SetUp()
{
    GameTest::SetUp();
    RegisterOstrelScene();
    StartScene("Ostrel", IsReady);
    ASSERT_TRUE(IsReady());
    ASSERT_NE(dynamic_cast<GridOstrel*>(Grid::instance.Get()), nullptr);
}

bool OstrelSceneTest::IsReady()
{
    // Cells slide into place after a clear: the board takes moves when every one arrived.
    return IsGameReady() && CellsAtRest();
}

void OstrelSceneTest::SetBoard(const std::string& ascii)
{
    // A tracing under way would count cells of the old board.
    if (Ref<GameObject> inputs = GameObject::Find("Inputs"))
        if (DrawFigure* draw = inputs->GetComponentInChildren<DrawFigure>())
            draw->ResetAllDrawedSquares();
    GameSceneTest::SetBoard(ascii);
}

std::string OstrelSceneTest::EmptyBoard()
{
    const Grid& grid = *Grid::instance;
    std::string out;
    for (int y = 0; y < grid.Rows(); ++y)
        out += std::string(static_cast<size_t>(grid.Columns()), '.') + "\n";
    return out;
}

Vec2 OstrelSceneTest::ScreenOfCell(Vec2Int cell)
{
    return ScreenOf(Board().WorldPosition(cell.x, cell.y));
}

} // namespace bv::test
