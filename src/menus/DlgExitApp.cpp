/*
 * Fills the exit dialog's texts at each opening; ExitApp acts only while the dialog is open, and
 * closes it before asking the device to quit.
 */
#include "menus/DlgExitApp.h"

#include "engine/Device.h"
#include "engine/ui/Widgets.h"
#include "services/Localization.h"

namespace bv
{

void DlgExitApp::OpenDlg()
{
    if (Text* text = m_title.Get())
        text->SetText(Localization::Get("dlg_exitApp_title"));
    if (Text* text = m_exitBtnText.Get())
        text->SetText(Localization::Get("btn_exit"));
    DlgAbstract::OpenDlg();
}

void DlgExitApp::ExitApp()
{
    if (!IsOpened())
        return;
    CloseDlg();
    Device::Quit();
}

} // namespace bv
