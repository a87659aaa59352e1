// The records dialog through the real menu: the leader list of a recorded answer of the
// records service (medals, the gap row, the player's own row in yellow), and the answers and
// failures it must survive with its error text and nothing else changed.
#include "MenuFixture.h"

#include "engine/GameObject.h"
#include "engine/WebRequest.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "foundation/RunState.h"
#include "menus/DlgRecords.h"
#include "menus/MainMenuDialogs.h"
#include "menus/RecordUIItem.h"
#include "menus/SliderPoolController.h"
#include "progression/Balance.h"
#include "progression/GameOperations.h"
#include "progression/User.h"
#include "services/Localization.h"
#include "services/ResourcesLoader.h"
#include "store/Data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace bv::test
{
namespace
{

// What the records service answered for a player at place 57 of Korvid: the top ten, a gap,
// and the places around the player's.
const char* const kRecordedAnswer = R"([
{"n":"Marta","p":1,"s":98120,"sl":0,"l":31},{"n":"Ilya","p":2,"s":91500,"sl":0,"l":28},
{"n":"Kofi","p":3,"s":88020,"sl":0,"l":27},{"n":"Lena","p":4,"s":80110,"sl":0,"l":25},
{"n":"Joao","p":5,"s":78000,"sl":0,"l":24},{"n":"Amir","p":6,"s":76650,"sl":0,"l":22},
{"n":"Zoe","p":7,"s":70400,"sl":0,"l":22},{"n":"Pavel","p":8,"s":69990,"sl":0,"l":21},
{"n":"Nora","p":9,"s":66010,"sl":0,"l":20},{"n":"Yuki","p":10,"s":65500,"sl":0,"l":19},
{"n":"...","p":0,"s":0,"sl":0,"l":0},
{"n":"Hugo","p":55,"s":12050,"sl":0,"l":9},{"n":"Ines","p":56,"s":11800,"sl":0,"l":8},
{"n":"Player","p":57,"s":11420,"sl":1,"l":7},{"n":"Olek","p":58,"s":11000,"sl":0,"l":8},
{"n":"Rita","p":59,"s":10980,"sl":0,"l":6}])";

// Drives the records dialog through the real menu, with the test standing in for the records
// service. SetUp replaces the storeRecord hook, so a submission is captured instead of sent; Open
// raises the button event and waits for the dialog; Answer completes a request by hand and passes
// it to the captured callback. A test therefore goes Open, Answer, then checks on the pooled rows
// and the loading text. One callback is held at a time, so a second opening overwrites the first
// unless the test has moved it out.
class RecordsDialogTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // Set before any dialog opens, because opening the records dialog is what submits the
        // record. The callback is kept and not called, which leaves the dialog waiting until
        // Answer.
        RunState::Current().records.storeRecord =
            [this](const Record& record, RecordsService::SubmitCallback callback)
        {
            m_submitted.push_back(record.GameID);
            m_pending = std::move(callback);
        };
        EnterMenu();
        // Without a name the button leads to the name dialog instead, and Open would never see
        // DlgRecords.
        User::SetUserName("Player");
    }

    static DlgRecords& Records() { return *MainMenuDialogs::instance->Records(); }

    // The assertion ends this helper alone, not the test that called it. The game id must be one
    // Balance knows, as the found game is dereferenced directly.
    void Open(int gameId = 1)
    {
        EventManager::OpenDlgRecordBtnDown.SafeInvoke(*Balance::Instance().FindGame(gameId));
        ASSERT_TRUE(StepUntilOpened("DlgRecords"));
    }

    /// The service's answer to the last submission: `error` empty for a success.
    void Answer(const std::string& text, const std::string& error = {})
    {
        // Stops an answer with no submission before it, since calling an empty std::function would
        // throw.
        ASSERT_TRUE(m_pending) << "nothing was submitted";
        auto request = std::make_shared<WebRequest>(
            WebMethod::Get, "records", std::vector<uint8_t>{}, std::string{}, WebOptions{});
        // A failure has status 0 whatever its error text says, so the "HTTP 500" case also arrives
        // as 0. The body is passed in both cases.
        request->Complete(error.empty() ? 200 : 0, std::vector<uint8_t>(text.begin(), text.end()),
                          error);
        // The callback leaves the member before it runs, so a submission made from inside it would
        // be kept and not wiped. The explicit null is needed because a moved-from std::function
        // has no specified state.
        auto callback = std::move(m_pending);
        m_pending = nullptr;
        callback(request);
        StepFrames(2);
    }

    /// The pooled rows showing items, by item index.
    static std::vector<RecordUIItem*> ShownRows()
    {
        // Every pooled element is expected to be a RecordUIItem; a failed cast would put a null
        // here that the sort dereferences.
        std::vector<RecordUIItem*> rows;
        const SliderPoolController& list = *Records().m_sliderPoolContoller;
        for (const Ref<SliderElemet>& ref : list.m_contentChilds)
            if (ref->gameObject().ActiveInHierarchy())
                rows.push_back(dynamic_cast<RecordUIItem*>(ref.Get()));
        // Pool order need not be item order once rows are recycled, so the rows are sorted before
        // tests index them.
        std::sort(rows.begin(), rows.end(),
                  [](RecordUIItem* a, RecordUIItem* b) { return a->ItemIndex < b->ItemIndex; });
        return rows;
    }

    // An empty result means that the label is missing, hidden or blank, so "" stands for no
    // message on screen.
    static std::string LoadingText()
    {
        const Text* loading = Records().m_loadingMessage.Get();
        return loading && loading->gameObject().ActiveInHierarchy() ? loading->text : "";
    }

    // Game ids in the order they were submitted.
    std::vector<int> m_submitted;
    // The callback of the latest submission still awaiting its answer; empty when there is none.
    RecordsService::SubmitCallback m_pending;
};

// Checks the list twice: at its top for the medals and the gap, then scrolled to its end for the
// player's own row.
TEST_F(RecordsDialogTest, TheLeaderListShowsMedalsTheGapAndThePlayersOwnRow)
{
    Open(1);
    EXPECT_EQ(m_submitted, std::vector<int>{1});
    EXPECT_EQ(LoadingText(), Localization::Get("lbl_loading"));
    EXPECT_TRUE(ShownRows().empty());
    Answer(kRecordedAnswer);
    EXPECT_EQ(LoadingText(), "");
    // Ten leaders, the gap row and the five places 55 to 59 make 16.
    ASSERT_EQ(Records().Records().size(), 16u);
    const std::vector<RecordUIItem*> rows = ShownRows();
    // The table below reads rows[10], so fewer than eleven rows must stop the test here.
    ASSERT_GE(rows.size(), 11u) << "the window shows the top ten and the gap at least";

    const struct
    {
        int item;
        const char* place;
        const char* name;
        const char* score;
        const char* level;
        int medal; // the picture of this place
    } expected[] = {
        {0, "1", "Marta", "98120", "31", 1}, {1, "2", "Ilya", "91500", "28", 2},
        {2, "3", "Kofi", "88020", "27", 3},  {3, "4", "Lena", "80110", "25", 0},
        {10, "...", "...", "...", "...", 0},
    };
    for (const auto& e : expected)
    {
        SCOPED_TRACE(e.item);
        const RecordUIItem& row = *rows[e.item];
        // Indexing by item works while the shown rows begin at item 0; this catches a list that
        // opened scrolled.
        EXPECT_EQ(row.ItemIndex, e.item);
        EXPECT_EQ(row.m_userPosition->text, e.place);
        EXPECT_EQ(row.m_userName->text, e.name);
        EXPECT_EQ(row.m_userScore->text, e.score);
        EXPECT_EQ(row.m_userLvl->text, e.level);
        EXPECT_EQ(row.m_prizePlaceIcon->sprite, ResourcesLoader::GetRecordPlaceSprite(e.medal));
        EXPECT_EQ(row.m_userName->color, Color::White());
    }

    // The player's row is below the gap: scrolled into view it is yellow, its neighbours not.
    Records().m_sliderPoolContoller->MyScrollRect()->SetVerticalNormalizedPosition(0.0f);
    // Frames must pass for the pool to refill its rows for the new position.
    StepFrames(2);
    // Counts the rows checked, as the loop would pass without checking anything if none of the
    // three were shown.
    int seen = 0;
    for (const Ref<SliderElemet>& ref : Records().m_sliderPoolContoller->m_contentChilds)
    {
        const auto& row = dynamic_cast<const RecordUIItem&>(*ref);
        if (!row.gameObject().ActiveInHierarchy() || row.ItemIndex < 12 || row.ItemIndex > 14)
            continue;
        ++seen;
        // Items 0 to 9 are the leaders, 10 is the gap, 11 is Hugo and 12 is Ines, so the player at
        // place 57 is item 13 and Olek is 14.
        const bool own = row.ItemIndex == 13;
        SCOPED_TRACE(row.m_userName->text);
        EXPECT_EQ(row.m_userName->text, own ? "Player" : row.ItemIndex == 12 ? "Ines" : "Olek");
        const Color colour = own ? RecordUIItem::kOwnRowColor : Color::White();
        EXPECT_EQ(row.m_userPosition->color, colour);
        EXPECT_EQ(row.m_userName->color, colour);
        EXPECT_EQ(row.m_userScore->color, colour);
    }
    EXPECT_EQ(seen, 3) << "the rows around the player's are shown at the end of the list";
}

TEST_F(RecordsDialogTest, WithoutANameTheNameDialogComesFirst)
{
    // Undoes the name given in SetUp.
    Data::DeleteKey(User::kNameKey);
    ASSERT_TRUE(User::UserName().empty());
    EventManager::OpenDlgRecordBtnDown.SafeInvoke(*Balance::Instance().FindGame(1));
    EXPECT_TRUE(StepUntilOpened("DlgInputName"));
    EXPECT_FALSE(IsOpen("DlgRecords"));
    // Nothing may be submitted while the player has no name.
    EXPECT_TRUE(m_submitted.empty());
}

// Reopens the dialog for each case and compares the message, the row count and the profile's
// values. Requests that fail and bodies of the wrong shape give the error text, while an empty
// list is a valid answer with neither rows nor message. Entries with missing fields still get
// their rows.
TEST_F(RecordsDialogTest, BadAnswersAndFailuresLeaveTheErrorTextAndChangeNothingElse)
{
    const std::string error = Localization::Get("dlg_records_error");
    // Longer than the shown limit, so the expected name is the first kMaxShownNameLength letters
    // followed by "...".
    const std::string longName(200, 'W');
    const struct
    {
        const char* what;
        std::string answer;
        std::string failure; // the request's error text
        std::string message; // what the dialog says in the list's place
        int rows;
        std::string firstName; // as the first row shows it
    } cases[] = {
        {"refused", "", "Couldn't connect to server", error, 0, ""},
        {"timeout", "", "Timeout was reached", error, 0, ""},
        {"server error", "oops", "HTTP 500", error, 0, ""},
        {"not json", "<html>busy</html>", "", error, 0, ""},
        {"an object", R"({"n":"a","p":1})", "", error, 0, ""},
        {"a number", "42", "", error, 0, ""},
        {"a row of the wrong kind", R"([{"n":7,"p":1}])", "", error, 0, ""},
        {"a row that is not an object", R"([[1,2]])", "", error, 0, ""},
        {"empty list", "[]", "", "", 0, ""},
        {"missing fields", R"([{"n":"Ann"},{"p":2}])", "", "", 2, "Ann"},
        {"quotes", R"([{"n":"\"Bo\" O'Ne \\ <b>","p":1,"s":5,"sl":0,"l":1}])", "", "", 1,
         "\"Bo\" O'Ne \\ <b>"},
        {"control characters", R"([{"n":"a\nb\tc\u0001d\u007f","p":1,"s":5,"sl":0,"l":1}])", "", "",
         1, "abcd"},
        {"200 characters", R"([{"n":")" + longName + R"(","p":1,"s":5,"sl":0,"l":1}])", "", "", 1,
         std::string(RecordUIItem::kMaxShownNameLength, 'W') + "..."},
    };
    // Taken once before the loop, so a change made by an early case would also show in the later
    // ones.
    const int gold = User::Gold();
    const int gems = User::Gems();
    const int record = GetGameRecord(*Balance::Instance().FindGame(1)).RecordValue();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Open(1);
        Answer(c.answer, c.failure);
        EXPECT_TRUE(IsOpen("DlgRecords"));
        EXPECT_EQ(LoadingText(), c.message);
        EXPECT_EQ(ShownRows().size(), static_cast<size_t>(c.rows));
        // Calling front() on an empty vector is undefined, so cases without rows skip the name.
        if (c.rows > 0)
        {
            EXPECT_EQ(ShownRows().front()->m_userName->text, c.firstName);
        }
        EXPECT_EQ(User::Gold(), gold);
        EXPECT_EQ(User::Gems(), gems);
        EXPECT_EQ(GetGameRecord(*Balance::Instance().FindGame(1)).RecordValue(), record);
        // Closed so that the next case waits for a real opening and not for a dialog still on
        // screen.
        Records().CloseDlg();
        StepFrames(2);
    }
}

// An answer belongs to the opening that asked for it: a late one must neither fill the list nor
// end the loading text of the next opening.
TEST_F(RecordsDialogTest, AnAnswerToAnEarlierOpeningIsDropped)
{
    Open(1);
    // Taken out before the second opening stores its own callback in the same member.
    auto first = std::move(m_pending);
    Records().CloseDlg();
    StepFrames(2);
    Open(2);
    // The first game's list arrives late, while the second game's is awaited.
    auto request = std::make_shared<WebRequest>(WebMethod::Get, "records", std::vector<uint8_t>{},
                                                std::string{}, WebOptions{});
    const std::string text = kRecordedAnswer;
    request->Complete(200, std::vector<uint8_t>(text.begin(), text.end()), "");
    // The late answer is a well-formed list, so its lateness is the one reason to ignore it.
    first(request);
    StepFrames(2);
    EXPECT_TRUE(ShownRows().empty());
    EXPECT_EQ(LoadingText(), Localization::Get("lbl_loading"));
    // The second opening still accepts its own answer after the stale one was dropped.
    Answer(R"([{"n":"Player","p":1,"s":10,"sl":1,"l":2}])");
    ASSERT_EQ(ShownRows().size(), 1u);
    EXPECT_EQ(ShownRows().front()->m_userName->color, RecordUIItem::kOwnRowColor);
}

} // namespace
} // namespace bv::test
