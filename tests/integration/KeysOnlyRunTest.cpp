// A whole run without a mouse, once with the keyboard and once with a gamepad (SDL's virtual
// pad, read through the same SDL event path as a real one): launch, the menu, a game of each
// kind (dragging, tracing, tapping) played to its end, the game-over dialog answered, back to
// the menu, and out through the exit dialog. Each game starts from a board one move from its
// end, so that the run stays short.
#include "core/BoardCursor.h"
#include "core/GameController.h"
#include "core/Grid.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/ui/KeyFocus.h"
#include "engine/ui/Widgets.h"
#include "games/common/CursorKeys.h"
#include "games/common/GameSceneFixture.h"
#include "hud/DlgAbstract.h"
#include "menus/TasksBox_OpenScene.h"
#include "progression/Balance.h"
#include "progression/User.h"
#include "scenes/DravikScene.h"
#include "scenes/KorvidScene.h"
#include "scenes/LantoroScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/MurrelScene.h"
#include "scenes/OstrelScene.h"
#include "scenes/StartUpScene.h"
#include "scenes/ZibbaScene.h"
#include "services/SceneLoader.h"
#include "support/EngineFixture.h"

#include <SDL.h>

#include <functional>
#include <string>

namespace bv::test
{
namespace
{

enum class Hands
{
    Keyboard,
    Gamepad,
};

/// The pad's button for a game key (the layout the pads' mapping gives every known pad).
SDL_GameControllerButton ButtonOf(Key key)
{
    switch (key)
    {
    case Key::Activate:
        return SDL_CONTROLLER_BUTTON_A;
    case Key::Back:
        return SDL_CONTROLLER_BUTTON_B;
    case Key::Hold:
        return SDL_CONTROLLER_BUTTON_Y;
    case Key::Switch:
    case Key::Cancel:
        return SDL_CONTROLLER_BUTTON_X;
    case Key::Up:
        return SDL_CONTROLLER_BUTTON_DPAD_UP;
    case Key::Down:
        return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
    case Key::West:
        return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    case Key::East:
        return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    case Key::Next:
        return SDL_CONTROLLER_BUTTON_START;
    case Key::Left:
        return SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
    case Key::Right:
        return SDL_CONTROLLER_BUTTON_RIGHTSHOULDER;
    default:
        ADD_FAILURE() << "no pad button in this run for key " << static_cast<int>(key);
        return SDL_CONTROLLER_BUTTON_GUIDE;
    }
}

class KeysOnlyRunTest : public GameSceneTest, public testing::WithParamInterface<Hands>
{
protected:
    void SetUp() override
    {
        if (GetParam() == Hands::Gamepad)
        {
            // A virtual pad of the usual layout, plugged in before the game starts.
            s_gamepads = true;
            SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
            ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
            const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6,
                                                        SDL_CONTROLLER_BUTTON_MAX, 0);
            ASSERT_GE(index, 0) << SDL_GetError();
            m_pad = SDL_JoystickOpen(index);
            ASSERT_NE(m_pad, nullptr) << SDL_GetError();
            m_padIndex = index;
        }
        GameSceneTest::SetUp();
        RegisterStartUpScene();
        RegisterKorvidScene();
        RegisterZibbaScene();
        RegisterDravikScene();
        RegisterOstrelScene();
        RegisterLantoroScene();
        RegisterMurrelScene();
        RegisterMainMenuScene();
    }

    void TearDown() override
    {
        GameSceneTest::TearDown();
        if (m_pad)
        {
            SDL_JoystickClose(m_pad);
            SDL_JoystickDetachVirtual(m_padIndex);
            SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        }
        m_pad = nullptr;
        s_gamepads = false;
    }

    /// One key, by the run's hands; the frame after it has taken effect.
    void Press(Key key)
    {
        if (GetParam() == Hands::Keyboard)
        {
            Input::InjectKey(key);
            StepFrames(1);
            return;
        }
        const SDL_GameControllerButton button = ButtonOf(key);
        SDL_JoystickSetVirtualButton(m_pad, button, 1);
        StepFrames(1); // the backend pumps the pad's events into this frame's keys
        SDL_JoystickSetVirtualButton(m_pad, button, 0);
        StepFrames(1);
        EXPECT_EQ(Input::LastSource(), InputSource::Gamepad);
    }

    static bool StepUntil(const std::function<bool()>& done, int maxFrames = 1200)
    {
        for (int frame = 0; frame < maxFrames; ++frame)
        {
            if (done())
                return true;
            StepFrames(1);
        }
        return done();
    }

    static bool IsScene(const std::string& name)
    {
        return !SceneManager::IsLoadPending() && SceneManager::ActiveScene().Name() == name;
    }

    [[nodiscard]] static std::string FocusedName()
    {
        const Button* b = KeyFocus::Focused();
        return b ? b->gameObject().Name() : (KeyFocus::IsWorldFocused() ? "<board>" : "<none>");
    }

    /// Walks the focus forward until the named button has it, then activates it.
    void ActivateByName(const std::string& name)
    {
        for (int i = 0; i < 120 && FocusedName() != name; ++i)
            Press(Key::Next);
        ASSERT_EQ(FocusedName(), name);
        Press(Key::Activate);
    }

    static bool IsDialogOpen(const std::string& name)
    {
        const Ref<GameObject> object = GameObject::Find(name);
        const DlgAbstract* dialog = object ? object->GetComponent<DlgAbstract>() : nullptr;
        return dialog && dialog->IsOpened() && dialog->HasBeenOpened();
    }

    void EnterGame(const std::string& game)
    {
        ActivateByName("btn_play_" + game);
        ASSERT_TRUE(StepUntil([&] { return IsScene(game) && IsGameReady() && IsBoardStill(); }))
            << "no " << game;
        StepFrames(2); // the board is lent to the focus once its cursor has run
        ASSERT_TRUE(KeyFocus::IsWorldFocused()) << "the focus is at " << FocusedName();
    }

    /// The cursor to a cell, by the run's hands.
    void CursorTo(Vec2Int cell)
    {
        BoardCursor* cursor = FindCursor();
        ASSERT_NE(cursor, nullptr);
        for (int i = 0; i < 64 && !(cursor->Cell() == cell); ++i)
        {
            const Vec2Int at = cursor->Cell();
            Press(at.x != cell.x ? (at.x < cell.x ? Key::East : Key::West)
                                 : (at.y < cell.y ? Key::Up : Key::Down));
        }
        ASSERT_EQ(cursor->Cell(), cell);
    }

    /// The game-over dialog answered "menu", and the menu back.
    void LeaveThroughGameOver()
    {
        ASSERT_TRUE(StepUntil([] { return IsDialogOpen("DlgGameOver"); })) << "no game over";
        StepFrames(1);
        ActivateByName("btn_menu");
        ASSERT_TRUE(StepUntil([] { return IsScene(SceneLoader::kMainMenuScene); }));
        StepFrames(30);
    }

    void PlayKorvid()
    {
        EnterGame("Korvid");
        // Each lower row keeps one hole: the bar fits only along the top row, then the square
        // finds no room.
        SetBoard("........\n#.######\n######.#\n#.######\n######.#\n"
                 "#.######\n######.#\n#.######\n######.#\n#.######\n");
        DealLine("Figure_O_0", "Figure_I_90");
        GameController::instance->HoldZoneAvailable = false;
        const Grid& grid = *Grid::instance;
        bool placed = false;
        for (int y = grid.Rows() - 1; y >= 0 && !placed; --y)
            for (int x = 0; x < grid.Columns() && !placed; ++x)
            {
                CursorTo({x, y});
                Figure* figure = GameController::CurrentFigure.Get();
                ASSERT_NE(figure, nullptr);
                if (!Grid::instance->CanIPutTheFigure(*figure))
                    continue;
                Press(Key::Activate);
                placed = true;
            }
        ASSERT_TRUE(placed) << "the cursor found no place for the bar";
        LeaveThroughGameOver();
    }

    void PlayZibba()
    {
        EnterGame("Zibba");
        // The straight five along the empty top row; below, every row keeps one lone hole.
        SetBoard("........\n#.######\n######.#\n#.######\n######.#\n"
                 "#.######\n######.#\n#.######\n######.#\n#.######\n");
        DealLine("Figure_P", "Figure_I");
        GameController::instance->HoldZoneAvailable = false;
        CursorTo({0, Grid::instance->Rows() - 1});
        Press(Key::Activate); // the pen down
        for (int i = 0; i < 4; ++i)
            Press(Key::East);
        LeaveThroughGameOver();
    }

    /// Dravik ends when its board is full: block after block goes on a free cell by cursor.
    void PlayDravik()
    {
        // Dravik opens at level 3 and is bought with gold: the buy dialog answered by keys.
        User& user = User::Instance();
        while (user.CurrentLevel().levelValue < 3)
        {
            user.ChangeExperience(user.NextLevel().expRequired - User::Experience());
            user.LevelUp();
        }
        user.ChangeGold(Balance::Instance().GetGamePricesFor(3).price);
        StepFrames(2);
        ActivateByName("btn_buy_Dravik");
        ASSERT_TRUE(StepUntil([] { return IsDialogOpen("DlgBuyGame"); }));
        StepFrames(1);
        ActivateByName("btn_buyGame");
        ASSERT_TRUE(StepUntil([] { return !DlgAbstract::IsAnyDlgOpen(); }));
        StepFrames(30);
        // The game's bonus task comes out of a box; the activation key deals its cards.
        const auto handingOut = []
        {
            const TasksBox_OpenScene* handOut = TasksBox_OpenScene::instance.Get();
            return handOut && handOut->IsOpen;
        };
        for (int press = 0; press < 20 && handingOut(); ++press)
        {
            Press(Key::Activate);
            StepFrames(60);
        }
        ASSERT_FALSE(handingOut()) << "the hand-out does not follow the keys";
        EnterGame("Dravik");
        for (int move = 0; move < 400 && !IsDialogOpen("DlgGameOver"); ++move)
        {
            ASSERT_TRUE(StepUntil(
                [] {
                    return IsDialogOpen("DlgGameOver") ||
                           (IsGameReady() && IsBoardStill() && CellsAtRest());
                }));
            if (IsDialogOpen("DlgGameOver"))
                break;
            const std::vector<Vec2Int> free = CellsTagged("Empty");
            if (free.empty())
            {
                StepFrames(10);
                continue;
            }
            CursorTo(free.front());
            Press(Key::Activate);
        }
        LeaveThroughGameOver();
    }

    SDL_Joystick* m_pad = nullptr;
    int m_padIndex = -1;
};

TEST_P(KeysOnlyRunTest, LaunchMenuAGameOfEachKindAndQuit)
{
    Log::SetEcho(false);
    SceneLoader::LoadScene(SceneLoader::kStartUpScene);
    ASSERT_TRUE(StepUntil([] { return IsScene(SceneLoader::kMainMenuScene); }, 3000));
    // The menu's entry (level-ups, first dialogs) is done once a play button can be reached.
    ASSERT_TRUE(StepUntil([] { return EventSystem::FindButton("btn_play_Korvid") != nullptr; }));
    StepFrames(60);
    Press(Key::Next); // the ring comes up
    ASSERT_TRUE(KeyFocus::RingRect().has_value());

    PlayKorvid();
    PlayZibba();
    PlayDravik();

    // At the menu's root Back asks to leave; the dialog's exit button quits.
    ASSERT_FALSE(DlgAbstract::IsAnyDlgOpen());
    Press(Key::Back);
    ASSERT_TRUE(StepUntil([] { return IsDialogOpen("DlgExitApp"); }));
    StepFrames(1);
    ASSERT_TRUE(KeyFocus::Focused() && KeyFocus::Focused()->transform().IsChildOf(
                                           GameObject::Find("DlgExitApp")->transform()));
    ActivateByName("btn_exit");
    StepFrames(2);
    EXPECT_TRUE(Engine::IsQuitRequested());
}

INSTANTIATE_TEST_SUITE_P(Hands, KeysOnlyRunTest, testing::Values(Hands::Keyboard, Hands::Gamepad),
                         [](const testing::TestParamInfo<Hands>& info)
                         { return info.param == Hands::Keyboard ? "Keyboard" : "Gamepad"; });

} // namespace
} // namespace bv::test
