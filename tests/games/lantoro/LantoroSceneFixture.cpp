/*
 * Loads the Lantoro scene afresh for each test and reaches the live board through Grid::instance,
 * cast to the Lantoro types.
 */
#include "LantoroSceneFixture.h"

#include "core/DrawFigure.h"
#include "engine/GameObject.h"
#include "games/lantoro/GridCellLantoro.h"
#include "games/lantoro/GridLantoro.h"
#include "scenes/LantoroScene.h"

namespace bv::test
{

void LantoroSceneTest::SetUp()
{
    GameTest::SetUp();
    RegisterLantoroScene();
    RestartGame();
    ASSERT_TRUE(IsReady());
}

bool LantoroSceneTest::IsReady()
{
    const auto* board = dynamic_cast<const GridLantoro*>(Grid::instance.Get());
    return IsGameReady() && board && !board->IsMoving && !board->IsAnyCellGrowing();
}

GridLantoro& LantoroSceneTest::Board()
{
    // The reference cast throws std::bad_cast when another kind of grid is loaded.
    return dynamic_cast<GridLantoro&>(*Grid::instance);
}

GridCellLantoro* LantoroSceneTest::CellAt(int x, int y)
{
    return dynamic_cast<GridCellLantoro*>(Board().GetCell(x, y));
}

int LantoroSceneTest::TracedCount()
{
    const Ref<GameObject> object = GameObject::Find("DrawFigure");
    const DrawFigure* draw = object ? object->GetComponent<DrawFigure>() : nullptr;
    // -1 means no DrawFigure was found, which keeps it apart from 0, nothing traced.
    return draw ? draw->DrawedCellsCount() : -1;
}

} // namespace bv::test
