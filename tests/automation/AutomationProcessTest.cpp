// Drives the real brickvale binary through --automation, as a test in any language would.
#include "support/GameProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

using bv::Json;
using bv::test::GameProcess;

class AutomationProcessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = std::filesystem::temp_directory_path() /
                ("bv-automation-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        m_game = std::make_unique<GameProcess>(m_dir);
        ASSERT_TRUE(m_game->IsRunning());
    }
    void TearDown() override
    {
        m_game.reset();
        std::filesystem::remove_all(m_dir);
    }

    Json Step(int frames) { return m_game->Send({{"cmd", "step"}, {"frames", frames}}); }
    Json State() { return m_game->Send({{"cmd", "state"}}); }

    /// Steps until the board has settled (nothing moving, the next figure dealt).
    Json Settle()
    {
        Json state;
        for (int i = 0; i < 40; ++i)
        {
            Step(5);
            state = State();
            if (state["moving"] == false && !state["slots"]["current"].is_null())
                break;
        }
        return state;
    }

    std::filesystem::path m_dir;
    std::unique_ptr<GameProcess> m_game;
};

struct Placement
{
    int x = 0;
    int y = 0;
    std::vector<std::pair<int, int>> cells;
};

/// The lowest-leftmost anchor where the figure's first shape lies on empty cells.
std::optional<Placement> FindPlace(const Json& board, const Json& shape)
{
    const int rows = static_cast<int>(board.size());
    const int columns = static_cast<int>(board[0].get<std::string>().size());
    auto at = [&](int x, int y) { return board[rows - 1 - y].get<std::string>()[x]; };
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
        {
            Placement p{x, y, {}};
            bool fits = true;
            for (const auto& point : shape)
            {
                const int cx = x + point[0].get<int>();
                const int cy = y + point[1].get<int>();
                if (cx < 0 || cy < 0 || cx >= columns || cy >= rows || at(cx, cy) != '.')
                {
                    fits = false;
                    break;
                }
                p.cells.emplace_back(cx, cy);
            }
            if (fits)
                return p;
        }
    return std::nullopt;
}

TEST_F(AutomationProcessTest, PlaysKorvidThroughBoardCells)
{
    // Past the first play, which is the tutorial's.
    m_game->Send({{"cmd", "store"}, {"op", "set"}, {"key", "KorvidTutorial"}, {"value", 1}});
    ASSERT_EQ(m_game->Send({{"cmd", "load"}, {"scene", "Korvid"}})["ok"], true);
    Json state = Settle();
    ASSERT_EQ(state["scene"], "Korvid");
    ASSERT_TRUE(state["board"].is_array());

    for (int move = 0; move < 4; ++move)
    {
        SCOPED_TRACE("move " + std::to_string(move));
        const Json figure = state["figures"]["current"];
        const std::string nextName = state["slots"]["next"];
        ASSERT_TRUE(figure.is_object());
        const auto place = FindPlace(state["board"], figure["shapes"][0]);
        ASSERT_TRUE(place.has_value());

        // Press on the figure, hold past the pick-up delay, drag so that its anchor block
        // lands on the chosen cell (the figure floats one unit above the finger), release.
        const float fx = figure["center"][0], fy = figure["center"][1];
        const float tx = place->x + figure["toCenter"][0].get<float>();
        const float ty = place->y + figure["toCenter"][1].get<float>() - 1.0f;
        ASSERT_EQ(m_game->Send({{"cmd", "press"}, {"world", {fx, fy}}})["ok"], true);
        Step(12);
        for (int i = 1; i <= 10; ++i)
        {
            const float t = i / 10.0f;
            m_game->Send({{"cmd", "move"}, {"world", {fx + (tx - fx) * t, fy + (ty - fy) * t}}});
            Step(1);
        }
        m_game->Send({{"cmd", "release"}});
        state = Settle();

        // Exactly the chosen cells were filled (no row can be full this early).
        const Json& board = state["board"];
        const int rows = static_cast<int>(board.size());
        int filled = 0;
        for (const auto& row : board)
            for (char c : row.get<std::string>())
                filled += c == '#';
        EXPECT_EQ(filled, static_cast<int>(place->cells.size() * (move + 1)) - 0 * move)
            << board.dump();
        for (const auto& [cx, cy] : place->cells)
            EXPECT_EQ(board[rows - 1 - cy].get<std::string>()[cx], '#') << board.dump();
        // The next figure moved up into the current slot.
        EXPECT_EQ(state["slots"]["current"], nextName);
        EXPECT_TRUE(state["slots"]["drag"].is_null());
        EXPECT_GT(state["score"].get<int>(), 0);
    }
}

TEST_F(AutomationProcessTest, DirectlyLoadedGameReadsTheFeatureLevelsOfAnEarlierRun)
{
    // One run stores Korvid's skip feature (game 1, feature 6) at level 2, as the shop
    // would; the next opens Korvid at once, without start-up or the menu.
    const Json stored =
        m_game->Send({{"cmd", "store"}, {"op", "set"}, {"key", "F16Lvl"}, {"value", 2}});
    ASSERT_EQ(stored["ok"], true);
    m_game->Send({{"cmd", "quit"}});
    m_game = std::make_unique<GameProcess>(m_dir);
    ASSERT_TRUE(m_game->IsRunning());

    ASSERT_EQ(m_game->Send({{"cmd", "load"}, {"scene", "Korvid"}})["ok"], true);
    const Json texts = Settle()["texts"];
    ASSERT_TRUE(texts.contains("btn_skipFigure_CounterText")) << texts.dump();
    EXPECT_EQ(texts["btn_skipFigure_CounterText"], "2");
}

TEST_F(AutomationProcessTest, HostileInputGetsErrorsAndTheSessionGoesOn)
{
    const std::vector<std::string> hostile{
        "{not json",
        "[1,2,3]",
        R"({"cmd":"fly"})",
        R"({"cmd":"press","screen":[1e9,-1e9]})",
        R"({"cmd":"press","cell":[3,4]})", // no board in the placeholder scene
        R"({"cmd":"step","frames":1000000000})",
        R"({"cmd":"step","seconds":-1})",
        R"({"cmd":"load","scene":"Nowhere"})",
        R"({"cmd":"store","op":"set","key":"Gold","value":{"a":1}})",
        std::string(2 * 1024 * 1024, 'x'),
    };
    for (const auto& line : hostile)
    {
        SCOPED_TRACE(line.substr(0, 60));
        const Json answer = Json::parse(m_game->SendLine(line), nullptr, false);
        ASSERT_FALSE(answer.is_discarded());
        EXPECT_EQ(answer["ok"], false);
        EXPECT_TRUE(answer["error"].is_string());
    }
    const Json alive = Step(3);
    EXPECT_EQ(alive["ok"], true);
    EXPECT_EQ(alive["frames"], 3);
}

/// Every "> " line of README's example session is sent; each answer must agree with the
/// "< " line under it in "ok" and in which members it has.
TEST_F(AutomationProcessTest, ReadmeExampleSessionRuns)
{
    std::ifstream readme(std::string(BV_SOURCE_DIR) + "/README.md");
    ASSERT_TRUE(readme.good());
    std::string line;
    bool inSession = false;
    bool inBlock = false;
    std::vector<std::pair<std::string, std::string>> exchanges;
    while (std::getline(readme, line))
    {
        if (line.find("Example session") != std::string::npos)
            inSession = true;
        else if (inSession && line.rfind("```", 0) == 0)
        {
            if (inBlock)
                break;
            inBlock = true;
        }
        else if (inBlock && line.rfind("> ", 0) == 0)
            exchanges.emplace_back(line.substr(2), "");
        else if (inBlock && line.rfind("< ", 0) == 0 && !exchanges.empty())
            exchanges.back().second = line.substr(2);
    }
    ASSERT_GE(exchanges.size(), 10u);
    for (const auto& [sent, expectedText] : exchanges)
    {
        SCOPED_TRACE(sent);
        const Json answer = Json::parse(m_game->SendLine(sent), nullptr, false);
        const Json expected = Json::parse(expectedText, nullptr, false);
        ASSERT_FALSE(answer.is_discarded());
        ASSERT_FALSE(expected.is_discarded()) << expectedText;
        EXPECT_EQ(answer["ok"], expected["ok"]) << answer.dump();
        std::set<std::string> got;
        std::set<std::string> want;
        for (const auto& [key, value] : answer.items())
            got.insert(key);
        for (const auto& [key, value] : expected.items())
            want.insert(key);
        EXPECT_EQ(got, want) << answer.dump();
    }
}

} // namespace
