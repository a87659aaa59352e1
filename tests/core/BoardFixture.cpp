/*
 * Puts a real Grid, a controller and an inputs object into the scene and lets a test draw the
 * board as text and read it back. SetUp makes the controller and the inputs; BuildBoard must run
 * before SetArt, ReadArt or Settle, which work through m_grid. Text starts with the top row while
 * y 0 is the bottom row, so writing and reading both turn the rows over. The score and the figure
 * slots are static in GameController, so they are reset around each test.
 */
#include "BoardFixture.h"

#include "core/DeathBlocksArea.h"
#include "core/HintEffectSquare.h"
#include "engine/Physics2D.h"
#include "engine/SpriteRenderer.h"

#include <sstream>

namespace bv::test
{

// Splits with getline, so a newline at the end adds no extra row and an empty text gives no rows.
// BuildBoard takes the width from the first row and so needs at least one.
std::vector<std::string> ArtRows(const std::string& art)
{
    std::vector<std::string> rows;
    std::stringstream in(art);
    for (std::string line; std::getline(in, line);)
        rows.push_back(line);
    return rows;
}

namespace
{
Ref<GameObject> MakeCellTemplate(int layer)
{
    Ref<GameObject> cell = GameObject::CreateTemplate("Cell");
    cell->SetTag("Empty");
    cell->SetLayer(layer);
    cell->AddComponent<SpriteRenderer>();
    cell->AddComponent<BoxCollider2D>();
    cell->AddComponent<Rigidbody2D>().SetKinematic(true);
    auto& gridCell = cell->AddComponent<GridCell>();
    gridCell.m_speedMovement = 10.0f;
    gridCell.m_delayBeforeMovement = 0.05f;
    Ref<GameObject> hint = GameObject::Create("Hint", &cell->transform());
    hint->AddComponent<SpriteRenderer>();
    gridCell.m_hintEffect = hint->AddComponent<HintEffectSquare>().RefAs<HintEffectSquare>();
    return cell;
}
} // namespace

void BoardTest::SetUp()
{
    GameTest::SetUp();
    // Keeps cells from colliding with each other; the death area has a layer of its own, so this
    // does not cover it.
    Physics2D::IgnoreLayerCollision(kCellLayer, kCellLayer);
    m_inputs = GameObject::Create("Inputs");
    Ref<GameObject> controller = GameObject::Create("GameController");
    m_controller = &controller->AddComponent<TestController>();
    GameController::SetCurrScore(0);
}

void BoardTest::TearDown()
{
    // These references are static and outlive the fixture: a figure left here would still fill its
    // slot when the next test starts.
    GameController::CurrentFigure.Reset();
    GameController::NextFigure.Reset();
    GameController::HoldFigure.Reset();
    GameController::DragFigure.Reset();
    GameTest::TearDown();
}

void BoardTest::InitController(const Game& game, FeatureDictionary* features)
{
    m_controller->Init(game, features);
}

void BoardTest::BuildBoard(const std::string& art)
{
    const std::vector<std::string> rows = ArtRows(art);
    Ref<GameObject> board = GameObject::Create("Grid");
    m_grid = &board->AddComponent<Grid>();
    m_grid->m_rows = static_cast<int>(rows.size());
    m_grid->m_columns = static_cast<int>(rows.front().size());
    m_grid->m_cellTemplate = MakeCellTemplate(kCellLayer);

    Ref<GameObject> death = GameObject::Create("DeathBlocksArea");
    death->SetLayer(kDeathLayer);
    death->transform().SetPosition({0.0f, -6.0f, 0.0f});
    auto& area = death->AddComponent<BoxCollider2D>();
    area.isTrigger = true;
    area.size = {100.0f, 2.0f};
    death->AddComponent<DeathBlocksArea>();

    RoutineHandle building = m_grid->StartRoutine(m_grid->InstantiateGrid());
    // The routine needs frames to run. Ten are allowed, so a build that hangs fails at the
    // assertion below instead of looping for ever.
    for (int guard = 0; building.IsRunning() && guard < 10; ++guard)
        StepFrames(1);
    ASSERT_TRUE(m_grid->IsInstantiatedGrid);
    SetArt(art);
}

void BoardTest::SetArt(const std::string& art)
{
    const std::vector<std::string> rows = ArtRows(art);
    ASSERT_EQ(static_cast<int>(rows.size()), m_grid->Rows());
    for (int row = 0; row < m_grid->Rows(); ++row)
    {
        // Row 0 of the text is the highest y: with 3 rows, row 0 goes to y 2 and row 2 to y 0.
        const int y = m_grid->Rows() - 1 - row;
        ASSERT_EQ(static_cast<int>(rows[row].size()), m_grid->Columns());
        for (int x = 0; x < m_grid->Columns(); ++x)
        {
            GridCell* cell = m_grid->GetCell(x, y);
            ASSERT_NE(cell, nullptr) << "no cell at " << x << "," << y;
            // Every character but '#' empties the cell, also the 'o' and ' ' that ReadArtOf can
            // write.
            cell->SetState(rows[row][x] == '#' ? GridCellState::Full : GridCellState::Empty);
        }
    }
}

std::string BoardTest::ReadArtOf(const Grid& grid)
{
    std::string art;
    for (int y = grid.Rows() - 1; y >= 0; --y)
    {
        for (int x = 0; x < grid.Columns(); ++x)
        {
            const GridCell* cell = grid.GetCell(x, y);
            if (!cell)
                art += ' ';
            else if (cell->gameObject().CompareTag("Full"))
                art += '#';
            else if (cell->gameObject().CompareTag("Drawed"))
                art += 'o';
            else
                art += '.';
        }
        // No newline after the bottom row, so the result compares equal to art written without
        // one.
        if (y > 0)
            art += '\n';
    }
    return art;
}

int BoardTest::CountFullObjects()
{
    return static_cast<int>(GameObject::FindGameObjectsWithTag("Full").size());
}

void BoardTest::Settle()
{
    for (int guard = 0; guard < 600; ++guard)
    {
        bool moving = m_grid->IsMoving;
        for (int x = 0; x < m_grid->Columns(); ++x)
            for (int y = 0; y < m_grid->Rows(); ++y)
                if (const GridCell* cell = m_grid->GetCell(x, y); cell && cell->IsMovingToTarget())
                    moving = true;
        int onBoard = 0;
        for (int x = 0; x < m_grid->Columns(); ++x)
            for (int y = 0; y < m_grid->Rows(); ++y)
                if (const GridCell* c = m_grid->GetCell(x, y);
                    c && c->gameObject().CompareTag("Full"))
                    ++onBoard;
        // Thrown cells have left the grid but keep their tag until they are destroyed. With 5
        // tagged objects and 3 of them on the board, two are still falling and the loop steps on.
        if (!moving && onBoard == CountFullObjects())
            return;
        StepFrames(1);
    }
    ADD_FAILURE() << "the board did not settle";
}

} // namespace bv::test
