// The in-game dialogs played with keys: each takes the focus from the board when it opens,
// keeps Tab to its own buttons, and its buttons work by Activate; closed, it gives the focus
// back to the board or the button that opened it.
#include "GameDialogsFixture.h"

#include "core/GameController.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/KeyFocus.h"
#include "engine/ui/Widgets.h"
#include "hud/DlgAbstract.h"

#include <functional>
#include <set>

namespace bv::test
{
namespace
{

class KeyFocusGameDialogsTest : public GameDialogsTest
{
protected:
    static void Press(Key key, int frames = 1)
    {
        Input::InjectKey(key);
        StepFrames(frames);
    }

    [[nodiscard]] static std::string FocusedName()
    {
        const Button* b = KeyFocus::Focused();
        return b ? b->gameObject().Name() : (KeyFocus::IsWorldFocused() ? "<board>" : "<none>");
    }

    [[nodiscard]] static Transform& DialogOf(const std::string& name)
    {
        return GameObject::Find(name)->transform();
    }

    /// The buttons Tab meets from the focus until it comes back.
    static std::vector<Button*> WalkWithTab()
    {
        std::vector<Button*> met{KeyFocus::Focused()};
        for (int i = 0; i < 40; ++i)
        {
            Press(Key::Next);
            if (KeyFocus::Focused() == met.front())
                break;
            met.push_back(KeyFocus::Focused());
        }
        return met;
    }

    /// The dialog has the focus and keeps Tab to itself.
    static void ExpectFocusHeldBy(const std::string& dialog)
    {
        StepFrames(1); // the focus follows in the UI's next pass
        ASSERT_NE(KeyFocus::Focused(), nullptr) << "the focus is at " << FocusedName();
        for (const Button* b : WalkWithTab())
        {
            ASSERT_NE(b, nullptr) << "the board is reachable behind " << dialog;
            EXPECT_TRUE(b->transform().IsChildOf(DialogOf(dialog)))
                << b->gameObject().Name() << " lies behind " << dialog;
        }
    }

    static void ActivateByName(const std::string& name)
    {
        for (int i = 0; i < 40 && FocusedName() != name; ++i)
            Press(Key::Next);
        ASSERT_EQ(FocusedName(), name);
        Press(Key::Activate);
    }

    /// The ring up (the first key after the pointer only shows it), the board focused.
    static void WakeOnBoard()
    {
        StepFrames(2);
        if (!KeyFocus::RingRect())
            Press(Key::Next);
        ASSERT_TRUE(KeyFocus::IsWorldFocused()) << "the focus is at " << FocusedName();
    }
};

TEST_F(KeyFocusGameDialogsTest, TheExitDialogOpensByBackAndGivesTheFocusBackToTheBoard)
{
    StartKorvid();
    WakeOnBoard();
    // Back both ways, then the dialog's own "restart" button by Activate.
    Press(Key::Back, 2);
    ASSERT_TRUE(StepUntilOpen("DlgExitGame"));
    ExpectFocusHeldBy("DlgExitGame");
    Press(Key::Back, 30);
    EXPECT_FALSE(IsOpen("DlgExitGame"));
    EXPECT_FALSE(IsPaused());
    EXPECT_TRUE(KeyFocus::IsWorldFocused()) << "the focus is at " << FocusedName();

    Press(Key::Back, 2);
    ASSERT_TRUE(StepUntilOpen("DlgExitGame"));
    StepFrames(1);
    ActivateByName("btn_exit");
    EXPECT_TRUE(StepUntilScene("MainMenu"));
}

TEST_F(KeyFocusGameDialogsTest, TheTaskInfoDialogOpensFromItsButtonAndItsOkGivesTheFocusBack)
{
    StartKorvid(RowsTask(30, 10, 5));
    WakeOnBoard();
    ActivateByName("btn_taskInfo");
    ASSERT_TRUE(StepUntilOpen("DlgTaskInfomation"));
    ExpectFocusHeldBy("DlgTaskInfomation");
    ActivateByName("btn_ok");
    StepFrames(30);
    EXPECT_FALSE(IsOpen("DlgTaskInfomation"));
    EXPECT_FALSE(IsPaused());
    EXPECT_EQ(FocusedName(), "btn_taskInfo");
}

struct EndCase
{
    const char* name;
    bool task;
    int rows;
    bool lost;
    const char* dialog;
    const char* button; // activated by keys
    const char* sceneAfter;
};

TEST_F(KeyFocusGameDialogsTest, EveryEndOfGameDialogTakesTheFocusAndItsButtonsWorkByKeys)
{
    const EndCase cases[] = {
        {"free game lost", false, 0, true, "DlgGameOver", "btn_menu", "MainMenu"},
        {"free game again", false, 0, true, "DlgGameOver", "btn_playAgain", "Korvid"},
        {"task lost", true, 0, true, "DlgTaskFailure", "btn_playAgain", "Korvid"},
        {"task won", true, 3, false, "DlgCompleteTask", "btn_menu", "MainMenu"},
    };
    for (const EndCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.task)
            StartKorvid(RowsTask(3, 10, 5));
        else
            StartKorvid();
        WakeOnBoard();
        if (c.rows > 0)
        {
            RemoveRows(c.rows);
            GameController::instance->CheckEndGame();
        }
        else
            EndGame(c.lost);
        ASSERT_TRUE(StepUntilOpen(c.dialog));
        StepFrames(60);
        ExpectFocusHeldBy(c.dialog);
        ActivateByName(c.button);
        StepFrames(2);
        EXPECT_TRUE(StepUntilScene(c.sceneAfter)) << "now " << ActiveSceneName();
    }
}

} // namespace
} // namespace bv::test
