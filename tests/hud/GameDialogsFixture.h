#pragma once
// A real Korvid scene with its dialogs and HUD controller, and the real main menu to come back
// to. The game is ended through the controller's own end (the path every game takes), rows
// are counted from the board's event, and the dialogs are driven by taps on their buttons.
#include "HudFixture.h"

#include "progression/Task.h"

#include <optional>
#include <string>
#include <utility>

namespace bv::test
{

class GameDialogsTest : public HudTest
{
protected:
    void SetUp() override;

    /// Loads Korvid, for `task` when given, and runs until the HUD controller has taken over.
    static void StartKorvid(std::optional<Task> task = std::nullopt)
    {
        HudTest::StartKorvid(0, std::move(task));
    }

    /// Rows removed as the board reports them.
    static void RemoveRows(int count);
    /// Ends the game as the controller does: lost (true) or won.
    static void EndGame(bool isGameOver);
    /// Runs frames until the named dialog is open, at most a few seconds; whether it opened.
    static bool StepUntilOpen(const std::string& dialog);
    static bool StepUntilScene(const std::string& name);

    static void PressBack();

    [[nodiscard]] static bool IsOpen(const std::string& dialog);
    [[nodiscard]] static bool IsPaused();
    [[nodiscard]] static std::string ActiveSceneName();
};

} // namespace bv::test
