#pragma once
// A headless engine with a configuration document of the test's own (a small one holding
// every key the program asks for, changed per test) and a fresh in-memory store, plus short
// ways to raise the game events that tasks and achievements count.
#include "core/GameController.h"
#include "core/Grid.h"
#include "engine/Json.h"
#include "foundation/EventManager.h"
#include "foundation/RunState.h"
#include "games/common/GameFixture.h"
#include "progression/Balance.h"
#include "progression/User.h"
#include "progression/balance/BalanceDocument.h"
#include "store/Data.h"

#include <string>
#include <vector>

namespace bv::test
{

/// One game event as a test script step.
struct GameStep
{
    enum Kind
    {
        Rows,      // Grid::DeleteRowsEvent(value)
        TopRow,    // Grid::DeleteTopRowEvent
        Clean,     // Grid::CleanFieldEvent
        Combo,     // GameController::MakeComboEvent(value)
        Score,     // EventManager::ChangeScoreEvent(value)
        Move,      // Grid::PlayerMoveEvent(score 10, rows 1, combo value)
        Completed, // EventManager::CompleteTaskEvent
    };
    Kind kind;
    int value = 0;
};

inline void Raise(const GameStep& step)
{
    switch (step.kind)
    {
    case GameStep::Rows:
        Grid::DeleteRowsEvent.SafeInvoke(step.value);
        break;
    case GameStep::TopRow:
        Grid::DeleteTopRowEvent.SafeInvoke();
        break;
    case GameStep::Clean:
        Grid::CleanFieldEvent.SafeInvoke();
        break;
    case GameStep::Combo:
        GameController::MakeComboEvent.SafeInvoke(step.value);
        break;
    case GameStep::Score:
        EventManager::ChangeScoreEvent.SafeInvoke(step.value);
        break;
    case GameStep::Move:
        Grid::PlayerMoveEvent.SafeInvoke(10, 1, step.value);
        break;
    case GameStep::Completed:
        EventManager::CompleteTaskEvent.SafeInvoke(Task{});
        break;
    }
}

inline void Raise(const std::vector<GameStep>& steps)
{
    for (const GameStep& step : steps)
        Raise(step);
}

class ProgressionTest : public GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        Balance::Shutdown();
        Balance::SetDataDirectory({});
        m_document = MinimalDocument();
        UseDocument();
    }

    void TearDown() override
    {
        Balance::Shutdown();
        Balance::SetShippedTextOverride(std::nullopt);
        RunState::Current().featureLevels = {};
        GameTest::TearDown();
    }

    /// Re-reads the configuration from m_document.
    void UseDocument()
    {
        Balance::SetShippedTextOverride(DumpJson(m_document));
        Balance::Shutdown();
    }

    /// A task template of Korvid with a fixed target.
    static Json TaskJson(int id, int taskType, int value)
    {
        return {{"id", id},       {"nameKey", "task_name"},
                {"taskLevel", 1}, {"taskType", taskType},
                {"gameID", 1},    {"xMin", value},
                {"xMax", value},  {"awardMin", 50},
                {"awardMax", 50}, {"xpMin", 20},
                {"xpMax", 20}};
    }

    Json m_document;
};

} // namespace bv::test
