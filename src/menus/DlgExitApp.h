#pragma once
// Asked by the back key in the menu when no dialog is open: leave the game or stay.
#include "engine/Ref.h"
#include "hud/DlgAbstract.h"

namespace bv
{

class Text;

class DlgExitApp : public Behaviour<DlgExitApp, DlgAbstract>
{
public:
    Ref<Text> m_title;
    Ref<Text> m_exitBtnText;

    void OpenDlg() override;
    /// Quits the application.
    void ExitApp();
};

} // namespace bv
