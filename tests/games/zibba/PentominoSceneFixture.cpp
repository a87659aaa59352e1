/*
 * Loads the Zibba or Murrel scene that SceneGame() picks and lets tests deal known figures, write
 * the board from text and read it back. SetUp has to run first, because the helpers go through the
 * Grid and FigureSpawner instances of the loaded scene. SetBoard and BoardAscii are not exact
 * opposites: a traced cell is read as '*', which SetBoard would write as empty.
 */
#include "PentominoSceneFixture.h"

#include "core/FigureSpawner.h"
#include "core/GameController.h"
#include "core/Grid.h"
#include "core/GridCell.h"
#include "engine/GameObject.h"
#include "scenes/MurrelScene.h"
#include "scenes/ZibbaScene.h"

#include <algorithm>

namespace bv::test
{

void PentominoSceneTest::SetUp()
{
    GameTest::SetUp();
    RegisterZibbaScene();
    RegisterMurrelScene();
    StartScene(std::string(ToString(SceneGame())), IsReady);
    ASSERT_TRUE(IsReady());
}

bool PentominoSceneTest::IsReady()
{
    return IsGameReady() && IsBoardStill();
}

std::string PentominoSceneTest::TemplateName(ZibbaShape shape) const
{
    const std::string_view member = ZibbaFigureHolder::Name(shape);
    // Keeps what follows the first '_', so "Figure_L" gives "L". A name without '_' is kept whole,
    // because npos + 1 wraps to 0.
    const std::string letter(member.substr(member.find('_') + 1));
    return (SceneGame() == GameName::Murrel ? "FigureMurrel_" : "Figure_") + letter;
}

void PentominoSceneTest::DealLine(ZibbaShape next, ZibbaShape current)
{
    FigureSpawner::instance->SetFigureLine(TemplateName(next), TemplateName(current), "");
    StepFrames(1); // the new figures start
    WaitAtRest(GameController::CurrentFigure);
    WaitAtRest(GameController::NextFigure);
}

void PentominoSceneTest::SetBoard(const std::string& ascii)
{
    std::vector<std::string> lines = LinesOf(ascii);
    const Grid& grid = *Grid::instance;
    // A drawing taller than the grid fails here and leaves the board untouched, but the calling
    // test runs on, as ASSERT returns from this function alone.
    ASSERT_LE(static_cast<int>(lines.size()), grid.Rows());
    std::reverse(lines.begin(), lines.end()); // lines[y] is row y
    for (int y = 0; y < grid.Rows(); ++y)
        for (int x = 0; x < grid.Columns(); ++x)
        {
            // Short drawings and short lines read as '.', so ".#......" fills (1, 0) and empties
            // the rest of the board.
            const bool drawn = y < static_cast<int>(lines.size()) &&
                               x < static_cast<int>(lines[static_cast<size_t>(y)].size());
            const char c = drawn ? lines[static_cast<size_t>(y)][static_cast<size_t>(x)] : '.';
            grid.GetCell(x, y)->SetState(c == 'G'   ? GridCellState::Gold
                                         : c == '#' ? GridCellState::Full
                                                    : GridCellState::Empty);
        }
}

std::string PentominoSceneTest::BoardAscii()
{
    return RowsAscii(Grid::instance->Rows(),
                     [](const GridCell& cell)
                     {
                         // The gold state is asked before the tags, so a gold cell reads 'G'
                         // whatever its tag.
                         return cell.State == GridCellState::Gold        ? 'G'
                                : cell.gameObject().CompareTag("Full")   ? '#'
                                : cell.gameObject().CompareTag("Drawed") ? '*'
                                                                         : '.';
                     });
}

std::string GameParamName(const testing::TestParamInfo<GameName>& info)
{
    return std::string(ToString(info.param));
}

Cells Sorted(Cells cells)
{
    // std::unique drops equal neighbours only, so the sort has to come first.
    std::sort(cells.begin(), cells.end(),
              [](Vec2Int a, Vec2Int b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    return cells;
}

} // namespace bv::test
