#pragma once
// Leaving a game before its end: the game stands still while the dialog is open; "exit"
// goes to the menu (the tasks tab when a task was being played), "restart" plays again.
// Opened by the in-game exit button and by the back key.
#include "engine/Component.h"
#include "foundation/Event.h"
#include "hud/DlgAbstract.h"

namespace bv
{

class DlgExitGame : public Behaviour<DlgExitGame, DlgAbstract>
{
public:
    /// Pauses the game and opens.
    void OpenDlg() override;
    /// Closes and resumes the game (unless it ended meanwhile).
    void CloseDlg() override;

    /// The button "exit": closes and opens the main menu.
    void ExitGame();
    /// The button "restart": closes and reloads the game.
    void RestartGame();
};

/// The in-game exit button. Its press counts only once the game's tutorial is over.
class ExitGame_btn : public Behaviour<ExitGame_btn>
{
public:
    /// Raised by a press outside the tutorial; the HUD controller opens the exit dialog.
    static inline Event<> BtnDownEvent;

    /// Bound to the button.
    void OnBtnDown();
};

} // namespace bv
