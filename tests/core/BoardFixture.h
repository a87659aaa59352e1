#pragma once
// A headless board for tests: cells copied from a plain template, a death area below, a
// controller with simple rules, and helpers that write and read boards as ASCII art.
//
// Art lists rows from the top down; '#' is a filled cell, '.' an empty one. Reading gives
// ' ' where a board entry is empty (cleared, nothing moved in yet).
#include "core/GameController.h"
#include "core/Grid.h"
#include "core/GridCell.h"
#include "games/common/GameFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace bv::test
{

/// The rules shared by the games with a hold zone, and hooks a test can set.
class TestController : public Behaviour<TestController, GameController>
{
public:
    std::function<bool()> taskComplete;
    int completedTasks = 0;

    void InitFeatures() override { InitCommonFeatures(); }
    [[nodiscard]] bool GetGameOverState() override { return NoFigureFits(); }

protected:
    [[nodiscard]] bool IsTaskComplete() const override { return taskComplete && taskComplete(); }
    void CompleteTask() override { ++completedTasks; }
};

class BoardTest : public GameTest
{
protected:
    static constexpr int kCellLayer = 8;
    static constexpr int kDeathLayer = 9;

    void SetUp() override;
    void TearDown() override;

    /// Builds a board of the art's size, waits until it is built, then fills it as drawn.
    void BuildBoard(const std::string& art);
    /// Sets every cell's state as drawn (the board keeps its size).
    void SetArt(const std::string& art);
    [[nodiscard]] std::string ReadArt() const { return ReadArtOf(*m_grid); }
    [[nodiscard]] static std::string ReadArtOf(const Grid& grid);
    /// Steps until no cell moves and every thrown cell is gone (bounded).
    void Settle();
    /// Objects tagged "Full" in the scene (on the board or still falling).
    [[nodiscard]] static int CountFullObjects();

    /// Configures the controller with a game record and features (null: none).
    void InitController(const Game& game, FeatureDictionary* features = nullptr);

    Grid* m_grid = nullptr;
    TestController* m_controller = nullptr;
    Ref<GameObject> m_inputs;
};

/// Splits art into rows, top row first.
std::vector<std::string> ArtRows(const std::string& art);

} // namespace bv::test
