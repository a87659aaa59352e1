/*
 * Translates between the letters used in the Dravik tests and the running scene. SetBoard and Deal
 * turn letters into cell states, sprites and block names, while BoardAscii and LowerRowsAscii read
 * cells back through LetterOf, so both directions must agree on kLetters. The waiting helpers step
 * frames until the grid and its cells are still, which a test needs between a tap and reading the
 * result.
 */
#include "DravikSceneFixture.h"

#include "art/DravikArt.h"
#include "core/FigureSpawner.h"
#include "core/GameController.h"
#include "core/Grid.h"
#include "core/GridCell.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "games/dravik/BlockSpawnerDravik.h"
#include "scenes/DravikScene.h"

namespace bv::test
{

namespace
{
constexpr const char* kLetters = "rbgy"; // colour index order of the scene's templates
constexpr int kRestFrames = 240;

// The tag decides before the sprite, so a solid or empty cell reads the same whatever picture it
// carries. A picture that matches no known block gives '?', which makes a board comparison fail
// visibly.
char LetterOf(const GridCell& cell)
{
    const GameObject& go = cell.gameObject();
    if (go.CompareTag("Full"))
        return '#';
    if (go.CompareTag("Empty"))
        return '.';
    const auto picture = cell.MySprite();
    if (picture && picture == dravikart::MultiColourBlock())
        return '*';
    for (int i = 0; kLetters[i] != '\0'; ++i)
        if (picture && picture == dravikart::ColourBlock(i))
            return kLetters[i];
    return '?';
}
} // namespace

void DravikSceneTest::SetUp()
{
    GameTest::SetUp();
    RegisterDravikScene();
    Restart();
    ASSERT_TRUE(IsReady());
}

bool DravikSceneTest::IsReady()
{
    return IsGameReady() && IsBoardStill();
}

void DravikSceneTest::WaitUntilSettled(int maxFrames)
{
    auto moving = []
    {
        const Grid* grid = Grid::instance.Get();
        return grid && (grid->IsMoving || !CellsAtRest());
    };
    for (int i = 0; i < maxFrames && moving(); ++i)
        StepFrames(1);
    // Runs even when nothing was moving, so a call always advances at least one frame.
    StepFrames(1);
}

// The letter must be '*' or one of kLetters, whose position is the colour number: 'g' gives
// DravikBlock_Colour2.
std::string DravikSceneTest::BlockName(char letter)
{
    if (letter == '*')
        return "DravikBlock_Multi";
    const std::string letters = kLetters;
    return "DravikBlock_Colour" + std::to_string(letters.find(letter));
}

std::shared_ptr<Sprite> DravikSceneTest::PictureOf(char letter)
{
    if (letter == '*')
        return dravikart::MultiColourBlock();
    const std::string letters = kLetters;
    return dravikart::ColourBlock(static_cast<int>(letters.find(letter)));
}

void DravikSceneTest::Deal(char current, char next)
{
    // The line takes the next block before the current one, the reverse of Deal's own parameters.
    FigureSpawner::instance->SetFigureLine(BlockName(next), BlockName(current), "");
    StepFrames(1);
    WaitAtRest(GameController::CurrentFigure, kRestFrames);
}

void DravikSceneTest::SetBoard(const std::string& ascii)
{
    SetBoardWith(ascii,
                 [](GridCell& cell, char letter)
                 {
                     if (letter == '.')
                         cell.SetState(GridCellState::Empty);
                     else if (letter == '#')
                         cell.SetState(GridCellState::Full);
                     else
                     {
                         cell.SetState(GridCellState::Drawed);
                         cell.SetMySprite(PictureOf(letter));
                     }
                 });
}

std::string DravikSceneTest::BoardAscii()
{
    return LowerRowsAscii(Grid::instance->Rows());
}

std::string DravikSceneTest::LowerRowsAscii(int rows)
{
    return RowsAscii(rows, LetterOf);
}

void DravikSceneTest::TapCell(int x, int y)
{
    const Vec2 at = ScreenOfCell(x, y);
    Input::InjectPress(at);
    // Press and release need a frame each, so that the game sees both.
    StepFrames(1);
    Input::InjectRelease(at);
    StepFrames(1);
}

} // namespace bv::test
