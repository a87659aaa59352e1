// What the automation shows of the real game scenes: Dravik's colours on the board, the
// sounds and vibrations of moves, the hint's marked cells, the server clock, the dialogs with
// their backdrop, the menu's audible game cards, and a directly loaded game reading the
// stored feature levels as it does after start-up.
#include "app/GameProbe.h"
#include "app/Application.h"
#include "app/Automation.h"
#include "app/AutomationProbe.h"
#include "art/DravikArt.h"
#include "core/FigureSpawner.h"
#include "core/GameController.h"
#include "core/GameInitializer.h"
#include "core/Grid.h"
#include "core/GridCell.h"
#include "engine/GameObject.h"
#include "engine/KeyValueStore.h"
#include "engine/SceneManager.h"
#include "engine/WebRequest.h"
#include "games/common/GameFixture.h"
#include "online/AppTimer.h"
#include "online/OnlineSettings.h"
#include "online/SHA1Tool.h"
#include "progression/Feature.h"
#include "scenes/DravikScene.h"
#include "scenes/KorvidScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/PlaceholderScene.h"
#include "scenes/ZibbaScene.h"
#include "services/FeedbackHistory.h"
#include "services/Settings.h"
#include "services/VibrationController.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace bv
{
namespace
{

using Json = nlohmann::ordered_json;
using Cells = std::set<std::pair<int, int>>;

class GameProbeTest : public test::GameTest
{
protected:
    void SetUp() override
    {
        test::GameTest::SetUp();
        AutomationProbe::Get().Clear();
        FeedbackHistory::Clear();
        RegisterKorvidScene();
        RegisterDravikScene();
        RegisterZibbaScene();
        RegisterMainMenuScene();
        SceneManager::Register("Placeholder", 100, BuildPlaceholderScene);
        InstallGameProbe();
    }
    void TearDown() override
    {
        AutomationProbe::Get().Clear();
        WebRequest::SetTransport(nullptr);
        OnlineSettings::Reset();
        test::GameTest::TearDown();
    }

    static Json Send(const Json& command)
    {
        bool quit = false;
        return RunAutomationCommand(command.dump(), quit);
    }
    static Json State() { return Send({{"cmd", "state"}}); }
    static void Step(int frames)
    {
        ASSERT_EQ(Send({{"cmd", "step"}, {"frames", frames}})["ok"], true);
    }
    static void Load(const std::string& scene)
    {
        const Json answer = Send({{"cmd", "load"}, {"scene", scene}});
        ASSERT_EQ(answer["ok"], true) << answer.dump();
    }
    /// Steps until the state satisfies `ready`; the last state read.
    static Json StepUntil(const std::function<bool(const Json&)>& ready, int maxFrames = 900)
    {
        Json state = State();
        for (int i = 0; i < maxFrames && !ready(state); ++i)
        {
            Step(1);
            state = State();
        }
        EXPECT_TRUE(ready(state)) << state.dump();
        return state;
    }
    /// A game that takes moves: started, the board still, a figure in hand.
    static Json Settle()
    {
        return StepUntil(
            [](const Json& s)
            {
                return GameInitializer::IsRunningGameStarted() && s["moving"] == false &&
                       s["slots"]["current"].is_string();
            });
    }
    static void Tap(Vec2Int cell)
    {
        ASSERT_EQ(Send({{"cmd", "press"}, {"cell", {cell.x, cell.y}}})["ok"], true);
        Step(1);
        ASSERT_EQ(Send({{"cmd", "release"}})["ok"], true);
        Step(1);
    }
    /// The letter of the board's cell [x, y] in a "board" answer (top row first).
    static char At(const Json& board, int x, int y)
    {
        return board[board.size() - 1 - static_cast<size_t>(y)]
            .get<std::string>()[static_cast<size_t>(x)];
    }
};

// ---- Dravik's colours -------------------------------------------------------------------

// Letters by colour, the order of Dravik's pictures (red, blue, green, yellow, purple); 'm'
// is the multi-colour block.
std::shared_ptr<Sprite> DravikPicture(char letter)
{
    if (letter == 'm')
        return dravikart::MultiColourBlock();
    return dravikart::ColourBlock(static_cast<int>(std::string("rbgyp").find(letter)));
}

/// Sets Dravik's board from a drawing, top row first: '.' empty, '#' solid, a colour letter
/// for a placed block.
void SetDravikBoard(const std::vector<std::string>& rows)
{
    const Grid& grid = *Grid::instance;
    ASSERT_EQ(static_cast<int>(rows.size()), grid.Rows());
    for (int y = 0; y < grid.Rows(); ++y)
        for (int x = 0; x < grid.Columns(); ++x)
        {
            GridCell* cell = grid.GetCell(x, y);
            ASSERT_NE(cell, nullptr);
            const char letter =
                rows[rows.size() - 1 - static_cast<size_t>(y)][static_cast<size_t>(x)];
            if (letter == '.')
                cell->SetState(GridCellState::Empty);
            else if (letter == '#')
                cell->SetState(GridCellState::Full);
            else
            {
                cell->SetState(GridCellState::Drawed);
                cell->SetMySprite(DravikPicture(letter));
            }
        }
}

/// Puts a block of that letter in hand and lets it come to rest in its slot.
void DealDravik(char letter)
{
    const std::string name =
        letter == 'm' ? "DravikBlock_Multi"
                      : fmt::format("DravikBlock_Colour{}", std::string("rbgyp").find(letter));
    FigureSpawner::instance->SetFigureLine("DravikBlock_Colour1", name, "");
    for (int i = 0; i < 240; ++i)
    {
        const Figure* current = GameController::CurrentFigure.Get();
        if (current && current->gameObject().Name() == name)
        {
            const Vec3 p = current->transform().Position();
            if (p.x == current->InactivePosition.x && p.y == current->InactivePosition.y)
                return;
        }
        Engine::Step();
    }
    FAIL() << "the " << name << " block did not come to rest";
}

TEST_F(GameProbeTest, DravikBoardReadsOneLetterPerColour)
{
    Load("Dravik");
    Settle();
    const std::vector<std::string> drawing = {
        ".....", //
        ".....", //
        "m....", //
        "p#...", //
        "gy...", //
        "rb.r.", //
    };
    SetDravikBoard(drawing);
    EXPECT_EQ(State()["board"], Json(drawing));

    // A block tapped onto an empty cell reads as its colour there; the other cells stay.
    for (const char letter : {'g', 'm'})
    {
        SCOPED_TRACE(letter);
        SetDravikBoard(drawing);
        DealDravik(letter);
        Tap({4, 2});
        const Json board = State()["board"];
        EXPECT_EQ(At(board, 4, 2), letter) << board.dump();
        EXPECT_EQ(At(board, 0, 0), 'r');
        EXPECT_EQ(At(board, 1, 0), 'b');
        EXPECT_EQ(At(board, 1, 2), '#');
    }
}

// ---- sounds and vibrations --------------------------------------------------------------

TEST_F(GameProbeTest, MovesAreHeardAndRowClearsFelt)
{
    InitRunServices(); // the audio controller, as a direct launch has it
    Load("Dravik");
    Settle();
    // Every game scene has its vibration; the player's switcher has it off until switched.
    VibrationController* vibration = VibrationController::instance.Get();
    ASSERT_NE(vibration, nullptr);
    vibration->SetActiveVibration(true);

    struct Case
    {
        const char* name;
        std::vector<std::string> board;
        char block;
        Vec2Int tap;
        const char* sound;
        int vibrations; // added by the move
    };
    const Case cases[] = {
        {"a block placed without a match",
         {".....", ".....", ".....", ".....", ".....", "r...."},
         'b',
         {2, 0},
         "Figure",
         0},
        {"a match that makes the lowest row solid clears it",
         {".....", ".....", ".....", ".....", "g....", "##rr."},
         'r',
         {4, 0},
         "Row",
         1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Settle();
        SetDravikBoard(c.board);
        DealDravik(c.block);
        const Json before = State();
        Tap(c.tap);
        const Json after = State();
        EXPECT_EQ(after["soundsPlayed"], before["soundsPlayed"].get<int64_t>() + 1);
        ASSERT_FALSE(after["sounds"].empty());
        EXPECT_EQ(after["sounds"].back(), c.sound) << after["sounds"].dump();
        EXPECT_EQ(after["vibrations"], before["vibrations"].get<int64_t>() + c.vibrations);
    }
}

TEST_F(GameProbeTest, SoundsAreSilentWhenThePlayerTurnedThemOff)
{
    InitRunServices();
    KeyValueStore::Current().SetInt(Settings::kSoundsKey, 0);
    Load("Dravik");
    Settle();
    SetDravikBoard({".....", ".....", ".....", ".....", ".....", "r...."});
    DealDravik('b');
    Tap({2, 0});
    const Json state = State();
    EXPECT_EQ(At(state["board"], 2, 0), 'b'); // the move was made
    EXPECT_EQ(state["sounds"], Json::array());
    EXPECT_EQ(state["soundsPlayed"], 0);
}

// ---- the hint ---------------------------------------------------------------------------

/// The cells moved so that the lowest, then leftmost, is at [0, 0].
Cells Normalised(const Cells& cells)
{
    if (cells.empty())
        return cells;
    int minX = INT_MAX;
    int minY = INT_MAX;
    for (const auto& [x, y] : cells)
    {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
    }
    Cells moved;
    for (const auto& [x, y] : cells)
        moved.insert({x - minX, y - minY});
    return moved;
}

Cells CellsOf(const Json& list)
{
    Cells cells;
    for (const Json& cell : list)
        cells.insert({cell[0].get<int>(), cell[1].get<int>()});
    return cells;
}

TEST_F(GameProbeTest, HintMarksTheCellsOfAPlaceForTheFigureInHand)
{
    Load("Zibba");
    Settle();
    EXPECT_TRUE(State()["hintCells"].is_null()); // too early: the player has just started

    const Json state = StepUntil([](const Json& s) { return s["hintCells"].is_array(); }, 600);
    const Json& board = state["board"];
    const Cells marked = CellsOf(state["hintCells"]);
    ASSERT_FALSE(marked.empty());
    for (const auto& [x, y] : marked)
        EXPECT_EQ(At(board, x, y), '.') << x << "," << y << " in " << board.dump();
    // The marked cells have the shape of one of the figure's orientations.
    bool fitsAShape = false;
    for (const Json& shape : state["figures"]["current"]["shapes"])
        fitsAShape = fitsAShape || Normalised(CellsOf(shape)) == Normalised(marked);
    EXPECT_TRUE(fitsAShape) << state["hintCells"].dump() << " vs "
                            << state["figures"]["current"]["shapes"].dump();

    // A touch takes the markers away.
    ASSERT_EQ(Send({{"cmd", "press"}, {"screen", {5, 5}}})["ok"], true);
    Step(1);
    EXPECT_TRUE(State()["hintCells"].is_null());
    Send({{"cmd", "release"}});
}

// ---- the server clock -------------------------------------------------------------------

TEST_F(GameProbeTest, ClockShowsItsTimeOnceSynchronisedAndUntilFocusIsLost)
{
    constexpr int64_t kServerTime = 1766484000;
    OnlineSettings settings;
    settings.recordsUrl = "http://records.test/r/";
    settings.serverSalt = "clock-test-salt";
    OnlineSettings::Set(settings);
    WebRequest::SetTransport(std::make_shared<MemoryWebTransport>(
        [](const WebRequest& request) -> std::optional<MemoryWebTransport::Answer>
        {
            if (!request.Url().ends_with("timetimetime.php"))
                return MemoryWebTransport::Answer::Failed("no such service");
            const std::string time = std::to_string(kServerTime);
            return MemoryWebTransport::Answer::Ok(time + ":" +
                                                  SHA1Tool::GetTimeHash(time, "clock-test-salt"));
        }));

    Load("Korvid");
    Settle();
    EXPECT_TRUE(State()["clock"].is_null()); // a free game never asks for the time

    (void)AppTimer::Instance();
    EXPECT_EQ(State()["clock"], Json::parse(R"({"time":0,"synchronised":false})"));
    const Json synced =
        StepUntil([](const Json& s) { return s["clock"]["synchronised"] == true; }, 120);
    EXPECT_EQ(synced["clock"]["time"], kServerTime);
    Send({{"cmd", "step"}, {"seconds", 3.0}});
    const int64_t later = State()["clock"]["time"];
    EXPECT_GE(later, kServerTime + 2);
    EXPECT_LE(later, kServerTime + 4);

    ASSERT_EQ(Send({{"cmd", "focus"}, {"focused", false}})["ok"], true);
    EXPECT_EQ(State()["clock"], Json::parse(R"({"time":0,"synchronised":false})"));
}

// ---- dialogs and their backdrop ---------------------------------------------------------

TEST_F(GameProbeTest, DialogStackShowsWithItsShade)
{
    Load("Korvid");
    Json state = Settle();
    EXPECT_EQ(state["dialogs"], Json::array());
    EXPECT_EQ(state["shade"], false);

    ASSERT_EQ(Send({{"cmd", "tap"}, {"widget", "btn_exitGame"}})["ok"], true);
    state = State();
    EXPECT_EQ(state["dialogs"], Json::parse(R"(["DlgExitGame"])"));
    EXPECT_EQ(state["shade"], true);

    ASSERT_EQ(Send({{"cmd", "tap"}, {"widget", "btn_close"}})["ok"], true);
    state = State();
    EXPECT_EQ(state["dialogs"], Json::array());
    EXPECT_EQ(state["shade"], false);
}

TEST_F(GameProbeTest, SceneWithoutDialogsHasNoShade)
{
    Load("Placeholder");
    EXPECT_TRUE(State()["shade"].is_null());
}

// ---- the menu's cards -------------------------------------------------------------------

TEST_F(GameProbeTest, GameCardClicksAudiblyOnceAndOpensItsGame)
{
    InitRunServices();
    Load("MainMenu");
    // Taps reach the menu once its entry is done.
    Json tapped;
    for (int i = 0; i < 900; ++i)
    {
        tapped = Send({{"cmd", "tap"}, {"widget", "btn_play_Korvid"}});
        if (tapped["ok"] == true)
            break;
        Step(1);
    }
    ASSERT_EQ(tapped["ok"], true) << tapped.dump();
    const Json state = State();
    EXPECT_EQ(state["sounds"], Json::parse(R"(["Click"])"));
    EXPECT_EQ(state["soundsPlayed"], 1);
    StepUntil([](const Json& s) { return s["scene"] == "Korvid" && s["loading"] == false; });
}

TEST_F(GameProbeTest, TheStateNamesTheMenuTabAndTheArrowKeysSwitchIt)
{
    InitRunServices();
    Load("MainMenu");
    Json tapped;
    for (int i = 0; i < 900 && tapped["ok"] != true; ++i)
    {
        tapped = Send({{"cmd", "tap"}, {"widget", "btn_tab_profile"}});
        Step(1);
    }
    ASSERT_EQ(tapped["ok"], true) << tapped.dump();
    StepUntil([](const Json& s) { return s["tab"] == 3; });
    ASSERT_EQ(Send({{"cmd", "key"}, {"key", "left"}})["ok"], true);
    StepUntil([](const Json& s) { return s["tab"] == 2; });
    ASSERT_EQ(Send({{"cmd", "key"}, {"key", "pagedown"}})["ok"], true);
    StepUntil([](const Json& s) { return s["tab"] == 3; });
}

// ---- a direct load ----------------------------------------------------------------------

TEST_F(GameProbeTest, DirectlyLoadedGameReadsTheStoredFeatureLevels)
{
    // Korvid's skip feature (game 1, feature 6) at level 2 gives two skips.
    KeyValueStore::Current().SetInt("F16Lvl", 2);
    InitRunServices();
    Load("Korvid");
    const Json texts = Settle()["texts"];
    ASSERT_TRUE(texts.contains("btn_skipFigure_CounterText")) << texts.dump();
    EXPECT_EQ(texts["btn_skipFigure_CounterText"], "2");
}

} // namespace
} // namespace bv
