/*
 * Shows the notice that the game must be updated and sends the player to the store page. Awake
 * connects the button, opening fills the texts and shows the backdrop, and a press tries the
 * address from the online settings. No press closes the dialog, so the player can try again.
 */
#include "menus/DlgUpdateGame.h"

#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Widgets.h"
#include "online/OnlineSettings.h"
#include "services/Localization.h"

namespace bv
{

void DlgUpdateGame::Awake()
{
    DlgAbstract::Awake();
    if (Button* button = m_updateBtn.Get())
    {
        // The listener holds a Ref, so a press after the dialog is gone does nothing.
        Ref<DlgUpdateGame> self = RefAs<DlgUpdateGame>();
        button->AddListener(
            [self]
            {
                if (DlgUpdateGame* dialog = self.Get())
                    dialog->OnUpdateBtnDown();
            });
    }
}

void DlgUpdateGame::OpenDlg()
{
    if (Text* text = m_title.Get())
        text->SetText(Localization::Get("dlg_updateGame_title"));
    if (Text* text = m_message.Get())
        text->SetText(Localization::Get("dlg_updateGame_message"));
    if (Text* text = m_updateBtnText.Get())
        text->SetText(Localization::Get("dlg_updateGame_updateBtn"));
    if (GameObject* shadow = m_shadow.Get())
        shadow->SetActive(true);
    DlgAbstract::OpenDlg();
}

void DlgUpdateGame::OnUpdateBtnDown()
{
    const std::string& url = OnlineSettings::Current().storeUrl;
    // An empty address is not handed to the desktop; it gets its own text below, as there is no
    // address to show.
    if (!url.empty() && Device::OpenUrl(url))
        return;
    Log::Info("Update Game: the store page cannot be opened");
    // A button that does nothing visible leaves the player stuck: the dialog says why and
    // where to go instead.
    if (Text* text = m_message.Get())
        text->SetText(url.empty() ? Localization::Get("dlg_updateGame_noPage")
                                  : Localization::GetWithFormat("dlg_updateGame_cannotOpen", url));
}

} // namespace bv
