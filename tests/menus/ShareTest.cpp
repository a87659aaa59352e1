// Sharing from the menu: the settings dialog's share button puts the game's name and the
// player's best score, in the player's language, on the clipboard and says so; a clipboard
// that refuses leaves a message and one log line, and the menu goes on.
#include "menus/MenuFixture.h"

#include "engine/Log.h"
#include "menus/ShareOnDesktop.h"
#include "progression/Record.h"
#include "progression/User.h"
#include "services/Localization.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace bv::test
{
namespace
{

class ShareTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        CatchClipboard();
        EnterMenu();
    }

    void ShareFromSettings()
    {
        Click("btn_settings");
        ASSERT_TRUE(StepUntilOpened("DlgSettings"));
        Click("btn_share");
        StepFrames(2);
    }
};

TEST_F(ShareTest, TheBestScoreOfAllGamesAndTheGamesNameInThePlayersLanguage)
{
    const struct
    {
        const char* language;
        const char* expected;
    } cases[] = {
        {"English", "My best score in Brickvale is 4210! Can you beat it?"},
        {"Russian", "Мой рекорд в Brickvale — 4210 очков! Сможешь больше?"},
    };
    ASSERT_GE(User::ActiveGames().size(), 1u);
    User& user = User::Instance();
    for (Record& record : user.UserRecords())
        record.SetRecordValue(record.GameID == User::ActiveGames().front().id ? 4210 : 900);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.language);
        Localization::SetLanguage(c.language);
        m_clipboard.reset();
        ShareFromSettings();
        ASSERT_TRUE(m_clipboard.has_value());
        EXPECT_EQ(*m_clipboard, c.expected);
        EXPECT_EQ(ShortMessage(), Localization::Get(ShareOnDesktop::kCopiedKey));
        StepFrames(300); // the message goes
    }
}

TEST_F(ShareTest, BeforeAnyScoreTheInvitationIsShared)
{
    ShareFromSettings();
    ASSERT_TRUE(m_clipboard.has_value());
    EXPECT_EQ(*m_clipboard, "I'm playing Brickvale: six block puzzles in one game. Come and play!");
}

TEST_F(ShareTest, AClipboardThatRefusesIsToldAndTheMenuGoesOn)
{
    m_clipboardTakes = false;
    Log::Clear();
    ShareFromSettings();
    EXPECT_EQ(ShortMessage(), Localization::Get(ShareOnDesktop::kRefusedKey));
    size_t lines = 0;
    for (const std::string& line : Log::Recent())
        lines += line.find("Share:") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1u);
    // The menu still answers.
    Click("btn_settings");
}

} // namespace
} // namespace bv::test
