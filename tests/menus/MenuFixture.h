#pragma once
// The real main menu scene with its dialogs, entered on a fresh profile; addresses the
// dialogs open are kept instead of reaching a browser.
#include "games/common/GameFixture.h"

#include <optional>
#include <string>
#include <vector>

namespace bv::test
{

class MenuTest : public GameTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Loads the menu and runs until its entry is done.
    static void EnterMenu();
    /// Raises the profile to `level` (the level-ups the menu's entry would show).
    static void ReachLevel(int level);

    /// Clicks the named active, interactable button; fails the test when there is none.
    static void Click(const std::string& button);
    /// Runs frames until the named dialog's opening has finished (at most two seconds).
    static bool StepUntilOpened(const std::string& dialog);
    [[nodiscard]] static bool IsOpen(const std::string& dialog);
    [[nodiscard]] static bool IsShown(const std::string& object);
    [[nodiscard]] static std::string TextOf(const std::string& object);
    /// The number on the badge of the named button; "" while the badge is hidden.
    [[nodiscard]] static std::string BadgeOf(const std::string& button);
    /// The scene's short message while it shows; empty otherwise.
    [[nodiscard]] static std::string ShortMessage();
    /// Taps through a running hand-out of new tasks, a card a tap, until it has ended; false
    /// when it does not end within ten seconds.
    [[nodiscard]] static bool TakeHandOut();
    /// Addresses handed to the desktop since the last call.
    [[nodiscard]] static std::vector<std::string> OpenedUrls();

    /// What the desktop answers to an address.
    static inline bool s_urlOpens = true;

    /// Keeps what the game puts on the clipboard in `m_clipboard` instead of the desktop's;
    /// the clipboard takes it while `m_clipboardTakes`.
    void CatchClipboard();
    std::optional<std::string> m_clipboard;
    bool m_clipboardTakes = true;
};

} // namespace bv::test
