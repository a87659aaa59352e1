// The main menu and its dialogs played with keys only: the focus walks what a click could
// reach in reading order, dialogs take it and give it back, Activate clicks and Back closes.
#include "MenuFixture.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/KeyFocus.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Widgets.h"
#include "hud/DlgAbstract.h"
#include "menus/DlgKeys.h"
#include "services/Localization.h"

#include <set>

namespace bv::test
{
namespace
{

// Plays the main menu through injected key presses and checks which button or text field holds the
// key focus after each. Every test starts in the entered menu, and those about focus spend one key
// on waking the ring first, since that key moves nothing. Press also runs the frames in which the
// UI reacts, so a check right after it sees the outcome. WalkWithTab gathers one full round of the
// Tab order, which is then compared with screen positions or with a dialog's hierarchy. The focus
// is shared static state, so a test that needs a known start sets it with KeyFocus::Focus and runs
// a frame before looking.
class KeyFocusMenuTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        EnterMenu();
    }

    // The key counts only once a frame has run, and one frame is enough for a focus move. Callers
    // that close a dialog pass more, such as 30, so the closing is over before they look.
    static void Press(Key key, int frames = 1)
    {
        Input::InjectKey(key);
        StepFrames(frames);
    }

    /// The first key after the pointer only shows the ring.
    static void Wake()
    {
        Press(Key::Next);
        // A failed ASSERT leaves only this helper; the calling test still runs on.
        ASSERT_TRUE(KeyFocus::RingRect().has_value());
    }

    [[nodiscard]] static std::string FocusedName()
    {
        const Button* button = KeyFocus::Focused();
        return button ? button->gameObject().Name() : "<none>";
    }

    /// Tab from the focus until it comes back; the buttons met, in order.
    /// Text fields on the way are passed over.
    static std::vector<Button*> WalkWithTab(int limit = 200)
    {
        // The round is measured against its first button, so it must not begin on a text field.
        // Steps spent here come off the same limit: three fields passed leave 197 of 200 presses
        // for the round.
        while (KeyFocus::FocusedField() && limit-- > 0)
            Press(Key::Next);
        // With nothing focused this entry is null, and a press that still focuses nothing ends the
        // round at once. Callers then get a list holding one null pointer.
        std::vector<Button*> met{KeyFocus::Focused()};
        for (int i = 0; i < limit; ++i)
        {
            Press(Key::Next);
            // Coming back to the first button ends the round without adding it again. With buttons
            // A, B and C the presses reach B, C and A, the result is A, B, C, and the focus is
            // left on A, which callers may build on.
            if (KeyFocus::Focused() == met.front())
                return met;
            if (KeyFocus::FocusedField())
                continue;
            met.push_back(KeyFocus::Focused());
        }
        // Records the failure without stopping, so the caller still gets the part of the round
        // walked so far.
        ADD_FAILURE() << "Tab never came back to " << met.front()->gameObject().Name();
        return met;
    }

    // In these rectangles y grows upwards: the tests below take a smaller y as lower on the
    // screen.
    [[nodiscard]] static Rect RectOf(const Button& button)
    {
        return button.gameObject().GetComponent<UIRect>()->ScreenRect();
    }

    // Narrows the search to one dialog's children, for names that occur more than once in the
    // menu. The first match in Button::All() wins; null means that the dialog or the button was
    // not found.
    [[nodiscard]] static Button* ButtonIn(const std::string& dialog, const std::string& name)
    {
        const Ref<GameObject> object = GameObject::Find(dialog);
        for (Button* b : Button::All())
            if (object && b->gameObject().Name() == name &&
                b->transform().IsChildOf(object->transform()))
                return b;
        return nullptr;
    }

    [[nodiscard]] static DlgAbstract* Dialog(const std::string& name)
    {
        const Ref<GameObject> object = GameObject::Find(name);
        return object ? object->GetComponent<DlgAbstract>() : nullptr;
    }
};

TEST_F(KeyFocusMenuTest, TabWalksEveryReachableButtonOnceInReadingOrder)
{
    Wake();
    const std::vector<Button*> walk = WalkWithTab();
    // Keeps the order checks below from passing on a walk too short to prove anything.
    ASSERT_GT(walk.size(), 4u);
    std::set<std::string> names;
    for (size_t i = 0; i < walk.size(); ++i)
    {
        ASSERT_NE(walk[i], nullptr) << "the menu lends no board";
        EXPECT_TRUE(names.insert(walk[i]->gameObject().Name() + "#" + std::to_string(i)).second);
        if (i == 0)
            continue;
        // Each step goes down the screen, or right along the same row.
        const Rect a = RectOf(*walk[i - 1]);
        const Rect b = RectOf(*walk[i]);
        // Centres may differ by up to half the smaller height and still count as one row. Heights
        // of 40 and 60 allow a difference of 20; at 21 the second button must lie lower.
        const bool sameRow =
            std::abs(a.Center().y - b.Center().y) <= 0.5f * std::min(a.height, b.height);
        if (sameRow)
            EXPECT_LT(a.Center().x, b.Center().x)
                << walk[i - 1]->gameObject().Name() << " -> " << walk[i]->gameObject().Name();
        else
            EXPECT_GT(a.Center().y, b.Center().y)
                << walk[i - 1]->gameObject().Name() << " -> " << walk[i]->gameObject().Name();
    }
    // Compared by pointer, because different buttons may share an object name.
    std::set<Button*> unique(walk.begin(), walk.end());
    EXPECT_EQ(unique.size(), walk.size()) << "a button was met twice";
    const auto met = [&](const std::string& name)
    {
        for (const Button* b : walk)
            if (b->gameObject().Name() == name)
                return true;
        return false;
    };
    EXPECT_TRUE(met("btn_settings"));
    EXPECT_TRUE(met("btn_play_Korvid"));
    // Shift+Tab walks the same way back.
    Press(Key::Previous);
    // The walk left the focus on its first button, so one step back has to wrap round to the last.
    EXPECT_EQ(KeyFocus::Focused(), walk.back());
}

TEST_F(KeyFocusMenuTest, AButtonBelowTheFoldIsScrolledIntoViewWhenFocused)
{
    Wake();
    // The last game of the list starts below the games tab's view.
    const std::vector<Button*> walk = WalkWithTab();
    // Only buttons inside a scroll view compete, and the smallest centre y wins. Positions are
    // read after the walk is over, since focusing the buttons on the way can scroll the list.
    const Button* lowest = nullptr;
    for (const Button* b : walk)
        if (b->gameObject().GetComponentInParent<ScrollRect>() &&
            (!lowest || RectOf(*b).Center().y < RectOf(*lowest).Center().y))
            lowest = b;
    ASSERT_NE(lowest, nullptr);
    const auto* scroll = lowest->gameObject().GetComponentInParent<ScrollRect>();
    const Rect view = scroll->gameObject().GetComponent<UIRect>()->ScreenRect();
    // The button's lower edge must start below the view's. Otherwise the checks after scrolling
    // would hold without any scrolling.
    ASSERT_LT(RectOf(*lowest).y, view.y) << "the list fits its view: nothing to scroll";
    while (KeyFocus::Focused() != lowest)
        Press(Key::Next);
    StepFrames(2);
    // Scrolled in: a click at its middle reaches it now.
    const Vec2 middle = RectOf(*lowest).Center();
    EXPECT_TRUE(view.Contains(middle));
    const Graphic* hit = EventSystem::Raycast(middle);
    ASSERT_NE(hit, nullptr);
    // The ray may meet a graphic that is a child of the button, so the button is searched for
    // upwards from the hit.
    EXPECT_EQ(hit->gameObject().GetComponentInParent<Button>(), lowest);
    EXPECT_TRUE(KeyFocus::RingRect().has_value());
}

TEST_F(KeyFocusMenuTest, ArrowsMoveToTheNearestButtonThatWay)
{
    Wake();
    Button* settings = EventSystem::FindButton("btn_settings");
    ASSERT_NE(settings, nullptr);
    KeyFocus::Focus(*settings);
    StepFrames(1);
    ASSERT_EQ(KeyFocus::Focused(), settings);
    // Kept from before the move, to compare the next button's position with.
    const Rect from = RectOf(*settings);
    Press(Key::Down);
    Button* below = KeyFocus::Focused();
    ASSERT_NE(below, settings);
    EXPECT_LT(RectOf(*below).Center().y, from.Center().y);
    Press(Key::Up);
    ASSERT_NE(KeyFocus::Focused(), below);
    // Up only has to land higher than `below`. It need not return to the settings button, as
    // another may be nearer that way.
    EXPECT_GT(RectOf(*KeyFocus::Focused()).Center().y, RectOf(*below).Center().y);
    // Nothing lies left of the left-most card's button in its row: the focus stays.
    KeyFocus::Focus(*EventSystem::FindButton("btn_help_Korvid"));
    StepFrames(1);
    const Button* help = KeyFocus::Focused();
    // West moves the focus, whereas Key::Left switches the menu's tabs.
    Press(Key::West);
    EXPECT_EQ(KeyFocus::Focused(), help) << FocusedName();
}

TEST_F(KeyFocusMenuTest, ThePointerHidesTheRingAndTheNextKeyOnlyShowsIt)
{
    Wake();
    // The ring is awake now, so this key really moves the focus. The last check can then tell a
    // remembered focus from one that was reset to the start.
    Press(Key::Next);
    Button* focused = KeyFocus::Focused();
    ASSERT_NE(focused, nullptr);
    Input::InjectPress({1.0f, 1.0f});
    StepFrames(1);
    Input::InjectRelease({1.0f, 1.0f});
    StepFrames(1);
    // Only the ring goes away; the focused button is remembered, as the next key shows.
    EXPECT_FALSE(KeyFocus::RingRect().has_value());
    Press(Key::Next);
    EXPECT_TRUE(KeyFocus::RingRect().has_value());
    EXPECT_EQ(KeyFocus::Focused(), focused) << "the waking key moved the focus";
}

// Object names: the button to activate and the dialog expected to open from it.
struct DialogCase
{
    const char* opener;
    const char* dialog;
};

// Every dialog a button of the games tab opens: keys open it, it takes the focus and keeps
// it to itself, Back and its own close button close it, and the focus goes back.
TEST_F(KeyFocusMenuTest, EveryDialogTakesTheFocusAndGivesItBack)
{
    const DialogCase cases[] = {
        {"btn_settings", "DlgSettings"},
        {"btn_help_Korvid", "DlgHelp"},
        {"btn_records_Korvid", "DlgInputName"}, // a fresh profile is asked for a name first
        {"btn_help_Zibba", "DlgHelp"},
    };
    Wake();
    for (const DialogCase& c : cases)
    {
        SCOPED_TRACE(c.dialog);
        Button* opener = EventSystem::FindButton(c.opener);
        ASSERT_NE(opener, nullptr);
        // Each dialog is opened twice, once to be closed by Back and once by its own close button.
        // For the name dialog this counts on neither way giving the profile a name, since the
        // second round expects to be asked again.
        for (const Key closing : {Key::Back, Key::Activate})
        {
            KeyFocus::Focus(*opener);
            StepFrames(1);
            ASSERT_EQ(KeyFocus::Focused(), opener);
            Press(Key::Activate);
            ASSERT_TRUE(StepUntilOpened(c.dialog));
            StepFrames(1); // the focus follows in the UI's next pass
            DlgAbstract* dialog = Dialog(c.dialog);
            ASSERT_NE(dialog, nullptr);
            ASSERT_NE(KeyFocus::Focused(), nullptr);
            EXPECT_TRUE(KeyFocus::Focused()->transform().IsChildOf(dialog->transform()))
                << FocusedName() << " is not the dialog's";
            // A full round shows that Tab wraps inside the dialog and never strays to the menu
            // behind it. It ends where it began, so the focus is still in the dialog for the
            // closing step.
            for (const Button* b : WalkWithTab())
                EXPECT_TRUE(b->transform().IsChildOf(dialog->transform()))
                    << b->gameObject().Name() << " lies behind the dialog";
            if (closing == Key::Back)
                Press(Key::Back, 2);
            else
            {
                Button* close = dialog->CloseBtn();
                ASSERT_NE(close, nullptr);
                while (KeyFocus::Focused() != close)
                    Press(Key::Next);
                Press(Key::Activate, 2);
            }
            StepFrames(30);
            // The pointer is used after closing, so a closed dialog must stay alive rather than be
            // destroyed.
            EXPECT_FALSE(dialog->IsOpened());
            EXPECT_EQ(KeyFocus::Focused(), opener) << "the focus stayed at " << FocusedName();
        }
    }
}

TEST_F(KeyFocusMenuTest, ADialogOpenedOverAnotherGivesTheFocusBackToIt)
{
    const DialogCase cases[] = {
        {"btn_language", "DlgLocalization"},
        {"btn_keys", "DlgKeys"},
    };
    Wake();
    for (const DialogCase& c : cases)
    {
        SCOPED_TRACE(c.dialog);
        // Each pass opens the settings from the menu and closes them again, so the second pass
        // starts from the same state as the first.
        Button* settings = EventSystem::FindButton("btn_settings");
        ASSERT_NE(settings, nullptr);
        KeyFocus::Focus(*settings);
        StepFrames(1);
        Press(Key::Activate);
        ASSERT_TRUE(StepUntilOpened("DlgSettings"));
        // The profile tab, out of view, has a language button too.
        Button* opener = ButtonIn("DlgSettings", c.opener);
        ASSERT_NE(opener, nullptr);
        KeyFocus::Focus(*opener);
        StepFrames(1);
        ASSERT_EQ(KeyFocus::Focused(), opener);
        Press(Key::Activate);
        ASSERT_TRUE(StepUntilOpened(c.dialog));
        StepFrames(1); // the focus follows in the UI's next pass
        EXPECT_TRUE(KeyFocus::Focused()->transform().IsChildOf(Dialog(c.dialog)->transform()));
        // One Back closes only the topmost dialog. The focus unwinds in the same steps: first to
        // the button inside the settings, then, with the second Back, to btn_settings in the menu.
        Press(Key::Back, 30);
        EXPECT_FALSE(IsOpen(c.dialog));
        EXPECT_TRUE(IsOpen("DlgSettings"));
        EXPECT_EQ(KeyFocus::Focused(), opener) << FocusedName();
        Press(Key::Back, 30);
        EXPECT_FALSE(IsOpen("DlgSettings"));
        EXPECT_EQ(KeyFocus::Focused(), settings);
    }
}

TEST_F(KeyFocusMenuTest, ANameIsTypedAndConfirmedWithoutTheMouse)
{
    Wake();
    Button* records = EventSystem::FindButton("btn_records_Korvid");
    ASSERT_NE(records, nullptr);
    KeyFocus::Focus(*records);
    StepFrames(1);
    Press(Key::Activate);
    ASSERT_TRUE(StepUntilOpened("DlgInputName"));
    StepFrames(1);
    // Bounded, so a field that Tab cannot reach ends in a failed check instead of an endless loop.
    for (int i = 0; i < 20 && !KeyFocus::FocusedField(); ++i)
        Press(Key::Next);
    InputField* field = KeyFocus::FocusedField();
    ASSERT_NE(field, nullptr) << "Tab never reached the name field";
    EXPECT_TRUE(field->transform().IsChildOf(Dialog("DlgInputName")->transform()));
    ASSERT_TRUE(KeyFocus::RingRect().has_value());
    // Two kinds of focus are kept apart: the ring can rest on the field while the field itself
    // takes no typing until Activate.
    EXPECT_FALSE(field->IsFocused());
    Press(Key::Activate);
    ASSERT_TRUE(field->IsFocused()) << "Activate did not start the typing";
    // TypeText names no field; the text goes to the one being typed in, which is why IsFocused is
    // asserted first.
    InputField::TypeText("Ann");
    StepFrames(1);
    // Tab leaves the field (and its typing) for the dialog's buttons.
    Press(Key::Next);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(field->GetText(), "Ann");
    for (int i = 0; i < 20 && FocusedName() != "btn_ok"; ++i)
        Press(Key::Next);
    ASSERT_EQ(FocusedName(), "btn_ok");
    Press(Key::Activate, 30);
    EXPECT_FALSE(IsOpen("DlgInputName"));
}

TEST_F(KeyFocusMenuTest, TheKeysPageListsEveryKeyInTheChosenLanguage)
{
    Click("btn_settings");
    ASSERT_TRUE(StepUntilOpened("DlgSettings"));
    Button* keys = ButtonIn("DlgSettings", "btn_keys");
    ASSERT_NE(keys, nullptr);
    // The settings stay open through both passes, while the keys page is closed and opened again.
    // The language changes in between, so the page must take its texts anew when it opens.
    for (const std::string language : {"English", "German"})
    {
        SCOPED_TRACE(language);
        Localization::SetLanguage(language);
        keys->Click();
        ASSERT_TRUE(StepUntilOpened("DlgKeys"));
        const auto* dialog = GameObject::Find("DlgKeys")->GetComponent<DlgKeys>();
        ASSERT_TRUE(dialog->m_message);
        const std::string page = dialog->m_message->text;
        for (const char* key : DlgKeys::kLineKeys)
        {
            const std::string line = Localization::Get(key);
            // A text equal to its own key is taken as a missing translation. Without this check
            // the search below could pass on a page that shows bare keys.
            EXPECT_NE(line, key) << "no text for " << key;
            EXPECT_NE(page.find(line), std::string::npos) << line;
        }
        Dialog("DlgKeys")->CloseDlg();
        StepFrames(30);
    }
}

} // namespace
} // namespace bv::test
