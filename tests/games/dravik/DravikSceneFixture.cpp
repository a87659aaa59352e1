#include "DravikSceneFixture.h"

#include "core/FigureSpawner.h"
#include "core/GameController.h"
#include "core/Grid.h"
#include "core/GridCell.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "games/dravik/BlockSpawnerDravik.h"
#include "scenes/DravikArt.h"
#include "scenes/DravikScene.h"

#include <sstream>
#include <vector>

namespace bv::test
{

namespace
{
constexpr const char* kLetters = "rbgy"; // colour index order of the scene's templates
constexpr int kRestFrames = 240;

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
    EngineTest::SetUp();
    RegisterDravikScene();
    Restart();
    ASSERT_TRUE(IsReady());
}

void DravikSceneTest::Restart()
{
    SceneManager::LoadScene("Dravik");
    StepFrames(1);
    WaitUntilReady();
}

bool DravikSceneTest::IsReady()
{
    const GameController* controller = GameController::instance.Get();
    const Grid* grid = Grid::instance.Get();
    return controller && grid && grid->IsInstantiatedGrid && !controller->IsPause &&
           !grid->IsMoving && GameController::CurrentFigure.IsValid();
}

void DravikSceneTest::WaitUntilReady(int maxFrames)
{
    for (int i = 0; i < maxFrames && !IsReady(); ++i)
        StepFrames(1);
}

void DravikSceneTest::WaitUntilSettled(int maxFrames)
{
    auto moving = []
    {
        const Grid* grid = Grid::instance.Get();
        if (!grid)
            return false;
        if (grid->IsMoving)
            return true;
        for (int x = 0; x < grid->Columns(); ++x)
            for (int y = 0; y < grid->Rows(); ++y)
                if (const GridCell* cell = grid->GetCell(x, y); !cell || cell->IsMovingToTarget())
                    return true;
        return false;
    };
    for (int i = 0; i < maxFrames && moving(); ++i)
        StepFrames(1);
    StepFrames(1);
}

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
    FigureSpawner::instance->SetFigureLine(BlockName(next), BlockName(current), "");
    StepFrames(1);
    for (int i = 0; i < kRestFrames; ++i)
    {
        const Figure* f = GameController::CurrentFigure.Get();
        if (!f)
            break;
        const Vec3 p = f->transform().Position();
        if (p.x == f->InactivePosition.x && p.y == f->InactivePosition.y)
            break;
        StepFrames(1);
    }
}

void DravikSceneTest::SetBoard(const std::string& ascii)
{
    std::vector<std::string> lines;
    std::istringstream in(ascii);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    const Grid& grid = *Grid::instance;
    ASSERT_EQ(static_cast<int>(lines.size()), grid.Rows());
    for (int row = 0; row < grid.Rows(); ++row)
    {
        const std::string& line = lines[static_cast<size_t>(grid.Rows() - 1 - row)];
        ASSERT_EQ(static_cast<int>(line.size()), grid.Columns());
        for (int x = 0; x < grid.Columns(); ++x)
        {
            GridCell* cell = grid.GetCell(x, row);
            ASSERT_NE(cell, nullptr);
            const char c = line[static_cast<size_t>(x)];
            if (c == '.')
                cell->SetState(GridCellState::Empty);
            else if (c == '#')
                cell->SetState(GridCellState::Full);
            else
            {
                cell->SetState(GridCellState::Drawed);
                cell->SetMySprite(PictureOf(c));
            }
        }
    }
}

std::string DravikSceneTest::BoardAscii()
{
    return LowerRowsAscii(Grid::instance->Rows());
}

std::string DravikSceneTest::LowerRowsAscii(int rows)
{
    const Grid& grid = *Grid::instance;
    std::string out;
    for (int y = rows - 1; y >= 0; --y)
    {
        for (int x = 0; x < grid.Columns(); ++x)
        {
            const GridCell* cell = grid.GetCell(x, y);
            out += cell ? LetterOf(*cell) : '?';
        }
        out += '\n';
    }
    return out;
}

Vec2 DravikSceneTest::ScreenOfCell(int x, int y)
{
    return Camera::Main()->WorldToScreenPoint(
        Vec3{static_cast<float>(x), static_cast<float>(y), 0.0f});
}

void DravikSceneTest::TapCell(int x, int y)
{
    const Vec2 at = ScreenOfCell(x, y);
    Input::InjectPress(at);
    StepFrames(1);
    Input::InjectRelease(at);
    StepFrames(1);
}

} // namespace bv::test
