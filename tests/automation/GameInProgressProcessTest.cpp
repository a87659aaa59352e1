// A game in progress survives a crash of the real program: a few moves, then SIGKILL in the
// middle of the game, and the next start of the same game shows the same board, figures,
// score and lines, in each of the six games.
#include "support/GameProcess.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

namespace
{

using bv::Json;
using bv::test::GameProcess;

class GameInProgressProcessTest : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        m_dir = std::filesystem::temp_directory_path() /
                ("bv-in-progress-" + std::to_string(getpid()) + "-" + GetParam());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    /// Steps until the board has settled and the next move can be made.
    static Json Settle(GameProcess& game)
    {
        Json state;
        for (int i = 0; i < 60; ++i)
        {
            game.Send({{"cmd", "step"}, {"frames", 5}});
            state = game.Send({{"cmd", "state"}});
            if (state["moving"] == false && !state["slots"]["current"].is_null() &&
                !state["slots"]["next"].is_null())
                break;
        }
        return state;
    }
    static Json Load(GameProcess& game, const std::string& scene)
    {
        // A player who has played the game's tutorial: a game of their own is saved.
        game.Send({{"cmd", "store"}, {"op", "set"}, {"key", scene + "Tutorial"}, {"value", 1}});
        EXPECT_EQ(game.Send({{"cmd", "load"}, {"scene", scene}})["ok"], true);
        return Settle(game);
    }

    std::filesystem::path m_dir;
};

int FilledCells(const Json& board)
{
    int filled = 0;
    for (const auto& row : board)
        for (const char c : row.get<std::string>())
            filled += c != '.';
    return filled;
}

TEST_P(GameInProgressProcessTest, AKilledGameComesBackAsItWasOnTheNextStart)
{
    const std::string scene = GetParam();
    Json before;
    {
        auto game = std::make_unique<GameProcess>(m_dir);
        ASSERT_TRUE(game->IsRunning());
        before = Load(*game, scene);
        ASSERT_EQ(before["scene"], scene);
        int moves = 0;
        for (int i = 0; i < 4; ++i)
        {
            if (game->Send({{"cmd", "place"}})["ok"] != true)
                break;
            ++moves;
            before = Settle(*game);
        }
        ASSERT_GE(moves, 2) << before.dump();
        // A second for the last move to settle (Dravik's end check waits half of one) and be
        // written.
        game->Send({{"cmd", "step"}, {"frames", 60}});
        before = game->Send({{"cmd", "state"}});
        ASSERT_GT(FilledCells(before["board"]), 0) << before.dump();
        game->Kill(); // mid-game: no quit, no end of the game, nothing written on the way out
    }

    GameProcess again(m_dir);
    ASSERT_TRUE(again.IsRunning());
    const Json after = Load(again, scene);
    EXPECT_EQ(after["board"], before["board"]);
    EXPECT_EQ(after["slots"]["current"], before["slots"]["current"]);
    EXPECT_EQ(after["slots"]["next"], before["slots"]["next"]);
    EXPECT_EQ(after["slots"]["hold"], before["slots"]["hold"]);
    EXPECT_EQ(after["score"], before["score"]);
    EXPECT_EQ(after["lines"], before["lines"]);
    EXPECT_EQ(after["combo"], before["combo"]);
    // The header shows them too, not the zeros of a new game.
    EXPECT_EQ(after["texts"]["txt_score"], before["texts"]["txt_score"]);
    EXPECT_EQ(after["texts"].value("txt_lines", ""), before["texts"].value("txt_lines", ""));
    // And it plays on from there.
    EXPECT_EQ(again.Send({{"cmd", "place"}})["ok"], true);
}

INSTANTIATE_TEST_SUITE_P(EveryGame, GameInProgressProcessTest,
                         ::testing::Values("Korvid", "Zibba", "Dravik", "Lantoro", "Ostrel",
                                           "Murrel"),
                         [](const ::testing::TestParamInfo<const char*>& info)
                         { return std::string(info.param); });

} // namespace
