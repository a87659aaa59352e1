// The rating prompt's showings and answers, and the name dialog's OK rule with the names a
// player may type.
#include "MenuFixture.h"

#include "engine/Event.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "hud/PopUpText.h"
#include "menus/DlgInputName.h"
#include "menus/DlgRateUs.h"
#include "menus/MainMenuDialogs.h"
#include "online/OnlineSettings.h"
#include "online/ServerConnector.h"
#include "progression/Balance.h"
#include "progression/User.h"
#include "services/Localization.h"
#include "store/Data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bv::test
{
namespace
{

// Valid only after EnterMenu, since the dialogs' instance is dereferenced unchecked; the same goes
// for InputName.
DlgRateUs& RateUs()
{
    return *MainMenuDialogs::instance->RateUsDlg();
}

DlgInputName& InputName()
{
    return *MainMenuDialogs::instance->InputNameDlg();
}

// One answer event as received: the answer's word and the number of showings that came with it.
struct Answer
{
    std::string answer;
    int shown = 0;
};

class RateUsTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // The table of showings in the first test has three rows, two "late" and one "never". If
        // the balance allowed another number, that table would have to change with it, so SetUp
        // stops here.
        ASSERT_EQ(Balance::Instance().StartStats.rateUsShowsNumber, 3);
        EnterMenu();
        // Brings the profile exactly to the required level, so the level never holds the prompt
        // back unless a test resets it.
        ReachLevel(Balance::Instance().StartStats.rateUsLvlReq);
    }

    std::vector<Answer> m_answers;
    // Declared after m_answers on purpose: members are destroyed in reverse order, so the
    // subscription ends before the vector its handler writes to.
    ScopedSubscription m_onAnswer{EventManager::BtnOnRateUsDlgDownEvent,
                                  [this](const std::string& answer, int shown) {
                                      m_answers.push_back({answer, shown});
                                  }};
};

// Walks through all allowed showings. The same button, btn_later, says "late" on showings 1 and 2
// and "never" on showing 3, in both its caption and the answer it sends.
TEST_F(RateUsTest, OffersLaterTwiceThenNeverAndNeverStopsIt)
{
    const struct
    {
        const char* caption;
        const char* answer;
    } showings[] = {
        {"dlg_rateUs_btn_late", "late"},
        {"dlg_rateUs_btn_late", "late"},
        {"dlg_rateUs_btn_never", "never"},
    };
    int shown = 0;
    for (const auto& showing : showings)
    {
        SCOPED_TRACE(shown + 1);
        ASSERT_TRUE(DlgRateUs::CanIShowRateUs());
        RateUs().OpenDlg();
        ++shown;
        // Checked before the click, because the opening itself raises the stored counter, not the
        // answer.
        EXPECT_EQ(Data::GetInt(DlgRateUs::kCounterKey), shown);
        EXPECT_EQ(TextOf("txt_btn_later"), Localization::Get(showing.caption));
        Click("btn_later");
        EXPECT_FALSE(RateUs().IsOpened());
        // Fatal, because back() on an empty vector is undefined behaviour.
        ASSERT_FALSE(m_answers.empty());
        EXPECT_EQ(m_answers.back().answer, showing.answer);
        EXPECT_EQ(m_answers.back().shown, shown);
    }
    EXPECT_FALSE(DlgRateUs::CanIShowRateUs());
    EXPECT_TRUE(OpenedUrls().empty()) << "only rating opens the page";
}

TEST_F(RateUsTest, RatingStopsThePromptAndOpensTheRatingPage)
{
    std::vector<bool> rateEvents;
    ScopedSubscription onRate(EventManager::RateBtnDownEvent,
                              [&](bool fromAssistant) { rateEvents.push_back(fromAssistant); });
    RateUs().OpenDlg();
    Click("btn_rate");
    EXPECT_FALSE(RateUs().IsOpened());
    ASSERT_EQ(m_answers.size(), 1u);
    EXPECT_EQ(m_answers[0].answer, "ok");
    EXPECT_EQ(m_answers[0].shown, 1);
    // Comparing the whole vector checks two things at once: the event came exactly once, and its
    // flag was false.
    EXPECT_EQ(rateEvents, std::vector<bool>{false});
    // Only one of the three showings is used up here and the level still suffices, so it is the
    // rating that stops the prompt.
    EXPECT_FALSE(DlgRateUs::CanIShowRateUs());
    EXPECT_EQ(OpenedUrls(), std::vector<std::string>{OnlineSettings::Current().rateUsUrl});
}

TEST_F(RateUsTest, BelowItsLevelThePromptIsNotOffered)
{
    // SetUp has already raised the profile to the required level. Deleting the data and reading
    // the profile again brings it back below, and the assert makes sure of that before the prompt
    // is asked about.
    Data::DeleteAllData();
    User::Instance().InitData();
    ASSERT_LT(User::Instance().CurrentLevel().levelValue,
              Balance::Instance().StartStats.rateUsLvlReq);
    EXPECT_FALSE(DlgRateUs::CanIShowRateUs());
}

TEST_F(RateUsTest, APageTheDesktopCannotOpenIsToldToThePlayer)
{
    // Set before the click, as the opener reads it at the moment the address arrives.
    s_urlOpens = false;
    RateUs().OpenDlg();
    Click("btn_rate");
    EXPECT_EQ(ShortMessage(), Localization::Get("message_cannotOpenPage"));
}

class InputNameTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        EnterMenu();
    }

    static InputField& Field() { return *InputName().m_inputField; }

    /// Types into the field as the window does.
    static void Type(const std::string& text)
    {
        Field().ActivateInputField();
        // TypeText is not told which field to use, so the field must be activated first for the
        // text to land there.
        InputField::TypeText(text);
    }
};

// Tries the OK rule over pairs of stored and typed names. Retyping the stored name, as with "Ann"
// and "Ann", leaves OK enabled but takes nothing: no event is sent and the dialog stays open.
TEST_F(InputNameTest, OkTakesOnlyANewNonEmptyName)
{
    const struct
    {
        const char* stored;
        const char* typed;
        bool okEnabled;
        const char* storedAfter;
    } cases[] = {
        {"", "", false, ""},         {"", "   ", false, ""},      {"Ann", "", false, "Ann"},
        {"Ann", "Ann", true, "Ann"}, {"Ann", "Bob", true, "Bob"}, {"", "Bob", true, "Bob"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.stored) + " -> " + c.typed);
        // Written straight to the store, so the setup itself goes past the naming the test is
        // counting.
        Data::SetString(c.stored, User::kNameKey);
        std::vector<std::string> changes;
        ScopedSubscription onChange(EventManager::UserNameHasBeenChangedEvent,
                                    [&](const std::string& name) { changes.push_back(name); });
        EventManager::OpenDlgInutNameBtnDown.SafeInvoke();
        ASSERT_TRUE(InputName().IsOpened());
        EXPECT_EQ(Field().GetText(), c.stored) << "the field starts with the stored name";
        Field().SetText(c.typed);
        EXPECT_EQ(InputName().IsOkEnabled(), c.okEnabled);
        // Called directly, because Click needs an interactable button; this way the handler must
        // also refuse a name for which OK is disabled.
        InputName().OnOkBtnDown();
        EXPECT_EQ(User::UserName(), c.storedAfter);
        const bool changed = std::string(c.stored) != c.storedAfter;
        EXPECT_EQ(InputName().IsOpened(), !changed) << "OK closes only when it took the name";
        EXPECT_EQ(changes.size(), changed ? 1u : 0u);
        // Rows that change nothing leave the dialog open, so it is closed here before the next row
        // opens it again.
        InputName().CloseDlg();
    }
}

TEST_F(InputNameTest, LeavingWithoutANameSaysTheRecordsNeedOne)
{
    for (const bool named : {false, true})
    {
        SCOPED_TRACE(named);
        Data::SetString(named ? "Ann" : "", User::kNameKey);
        // The nameless round comes first and leaves its message up; without hiding it the named
        // round would read that old text instead of "".
        if (PopUpText* popUp = PopUpText::instance.Get())
            popUp->Hide();
        InputName().OpenDlg();
        Click("btn_close");
        EXPECT_FALSE(InputName().IsOpened());
        EXPECT_EQ(ShortMessage(), named ? "" : Localization::Get("message_needForRecords"));
    }
}

TEST_F(InputNameTest, ANameGivenForARecordGoesOnToThatGamesRecords)
{
    const Game& korvid = *Balance::Instance().FindGame(1);
    std::vector<int> records;
    ScopedSubscription onRecord(EventManager::OpenDlgRecordBtnDown,
                                [&](const Game& game) { records.push_back(game.id); });
    // Without a name the records path asks for one first.
    EventManager::OpenDlgRecordBtnDown.SafeInvoke(korvid);
    ASSERT_TRUE(InputName().IsOpened());
    // The test's own event above was recorded too. Clearing it leaves only what the dialog sends
    // after OK.
    records.clear();
    Type("Ann");
    Click("btn_ok");
    EXPECT_EQ(records, std::vector<int>{1});
    EXPECT_FALSE(InputName().IsOpened());
    // The game is forgotten once the dialog closed.
    records.clear();
    // Opened this time without a game. "Bob" differs from the stored "Ann", so OK does take the
    // name, yet no records event may follow.
    InputName().OpenDlg();
    Field().SetText("Bob");
    InputName().OnOkBtnDown();
    EXPECT_TRUE(records.empty());
}

// Reads the sequence length from the lead byte, then requires the rest to be continuation bytes of
// the form 10xxxxxx. 0xD7 >> 5 is 6, giving 2 bytes; 0xF0 >> 3 is 30, giving 4. Only this shape is
// checked, not the code point it encodes, so CleanNameTest compares byte counts as well.
bool IsValidUtf8(const std::string& text)
{
    for (size_t i = 0; i < text.size();)
    {
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t length = c < 0x80         ? 1
                              : (c >> 5) == 6  ? 2
                              : (c >> 4) == 14 ? 3
                              : (c >> 3) == 30 ? 4
                                               : 0;
        // Length 0 means a stray continuation byte or an impossible lead byte, and would also keep
        // i from advancing. The second part catches a sequence cut off at the end before its bytes
        // are read.
        if (length == 0 || i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

// Counts the bytes that are not continuation bytes, one per character: of F0 9F 98 80 only F0
// counts. The result means characters only for well-formed text, so the tests check IsValidUtf8
// first.
size_t CodePoints(const std::string& text)
{
    size_t count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

std::string PercentDecode(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '%' && i + 2 < text.size())
        {
            // "%26" gives 0x26, which is '&'. Skipping 2 here plus the loop's own step passes all
            // three characters; a '%' with fewer than two characters after it is copied as it
            // stands.
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        }
        else
            out += text[i] == '+' ? ' ' : text[i];
    }
    return out;
}

TEST_F(InputNameTest, HostileNamesAreKeptShortValidAndIntactAndGoOutEscaped)
{
    const std::string emoji = "\xF0\x9F\x98\x80"; // U+1F600
    std::string manyEmoji;
    for (int i = 0; i < 25; ++i)
        manyEmoji += emoji;
    std::string twentyEmoji;
    // Built from the limit itself, so the expected name follows a change of kMaxNameLength as long
    // as the 25 typed above stay beyond it.
    for (int i = 0; i < DlgInputName::kMaxNameLength; ++i)
        twentyEmoji += emoji;
    const std::string hebrew = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D";
    // Some literals are split because a hex escape takes in every hex digit after it: "\x7Fa"
    // would be one escape, not a control and an 'a'. In the broken bytes, 0xC3 announces a second
    // byte that 'b' is not, so only 0xC3 goes and 'b' stays.
    const struct
    {
        const char* name;
        std::string typed;
        std::string kept;
    } cases[] = {
        {"very long", std::string(300, 'x'), std::string(DlgInputName::kMaxNameLength, 'x')},
        {"control characters",
         "An\x01n\n\t\x7F"
         "a\xC2\x85",
         "Anna"},
        {"emoji, cut between characters", manyEmoji, twentyEmoji},
        {"right-to-left text", hebrew, hebrew},
        {"broken bytes",
         "\xFF\xFE"
         "Bo\xC3"
         "b",
         "Bob"},
        {"spaces at the ends", "  Ann Lee  ", "Ann Lee"},
        {"query characters", "A&B=C?d#e", "A&B=C?d#e"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each row starts nameless, so the name kept from the row before cannot pass for this
        // row's result.
        Data::SetString("", User::kNameKey);
        InputName().OpenDlg();
        // Pasted whole, as the window hands a paste over.
        Field().SetText(c.typed);
        InputName().OnOkBtnDown();
        const std::string stored = User::UserName();
        EXPECT_EQ(stored, c.kept);
        EXPECT_TRUE(IsValidUtf8(stored));
        EXPECT_LE(CodePoints(stored), static_cast<size_t>(DlgInputName::kMaxNameLength));
        // Shown back as stored.
        InputName().OpenDlg();
        EXPECT_EQ(Field().GetText(), stored);
        InputName().CloseDlg();
        // The records request carries the name as one escaped parameter.
        const std::string url = ServerConnector::StoreRecordUrl("id", stored, "Korvid", "h", 1, 1);
        // 10 is the length of "&username=". The value runs from there to "&gamename=", so this
        // depends on the order of the two parameters in the address.
        const size_t from = url.find("&username=") + 10;
        const std::string value = url.substr(from, url.find("&gamename=") - from);
        EXPECT_EQ(value.find_first_of(" &=?#"), std::string::npos) << value;
        // The decoder turns both "%20" and '+' into a space, so either way of escaping "Ann Lee"
        // passes.
        EXPECT_EQ(PercentDecode(value), stored);
    }
}

// Needs no menu or profile, since CleanName is static and gets its text as an argument.
TEST(CleanNameTest, KeepsWholeCharactersUpToTheLimitAndDropsWhatTheLeaderListRefuses)
{
    const std::string emoji = "\xF0\x9F\x98\x80";
    std::string longEmoji;
    for (int i = 0; i < 30; ++i)
        longEmoji += emoji;
    // Bytes and characters are given apart: 20 emoji of 4 bytes each make 80 bytes. The malformed
    // rows expect the whole bad sequence gone and "ab" left, 2 and 2. The limit stands here as a
    // plain 20, so these rows need changing along with kMaxNameLength.
    const struct
    {
        const char* name;
        std::string typed;
        size_t codePoints;
        size_t bytes;
    } cases[] = {
        {"ASCII past the limit", std::string(64, 'a'), 20, 20},
        {"emoji past the limit", longEmoji, 20, 80},
        {"overlong slash",
         "a\xC0\xAF"
         "b",
         2, 2},
        {"surrogate half",
         "a\xED\xA0\x80"
         "b",
         2, 2},
        {"past U+10FFFF",
         "a\xF4\x90\x80\x80"
         "b",
         2, 2},
        {"cut sequence at the end", "ab\xE2\x82", 2, 2},
        {"only controls and spaces", "\x01 \x02 \x1B", 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string kept = DlgInputName::CleanName(c.typed);
        EXPECT_TRUE(IsValidUtf8(kept));
        EXPECT_EQ(CodePoints(kept), c.codePoints);
        // Catches leftovers the shape check lets through: C0 AF has the form of a two-byte
        // sequence, but keeping it would make 4 bytes instead of 2.
        EXPECT_EQ(kept.size(), c.bytes);
    }
}

} // namespace
} // namespace bv::test
