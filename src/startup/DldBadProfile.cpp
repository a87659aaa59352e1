/*
 * Runs the blocked player's dialog: Awake wires the OK button, Start fills the texts and opens the
 * dialog, and a press sends the clearing request. The answer comes back through OnCleared, which
 * leaves for the start-up scene only on success.
 */
#include "startup/DldBadProfile.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Widgets.h"
#include "online/ServerConnector.h"
#include "services/Localization.h"
#include "services/SceneLoader.h"
#include "store/Data.h"

namespace bv
{

void DldBadProfile::Awake()
{
    DlgAbstract::Awake();
    if (Button* button = m_okBtn.Get())
    {
        // The listener holds a Ref and looks the dialog up at each press, so a press after the
        // dialog is gone does nothing.
        Ref<DldBadProfile> self = RefAs<DldBadProfile>();
        button->AddListener(
            [self]
            {
                if (DldBadProfile* dialog = self.Get())
                    dialog->OnBtnOkDown();
            });
    }
}

void DldBadProfile::Start()
{
    if (Text* text = m_title.Get())
        text->SetText(Localization::Get("dlg_badProfile_title"));
    if (Text* text = m_message.Get())
        text->SetText(Localization::Get("dlg_badProfile_message"));
    if (Text* text = m_updateBtnText.Get())
        text->SetText(Localization::Get("btn_ok"));
    if (GameObject* shadow = m_shadow.Get())
        shadow->SetActive(true);
    OpenDlg();
}

void DldBadProfile::OpenDlg()
{
    DlgAbstract::OpenDlg();
}

void DldBadProfile::OnBtnOkDown()
{
    if (m_requestSent)
        return;
    // Set before the request goes out, so a second press during the wait sends nothing. OnCleared
    // does not reset it, even after a refusal.
    m_requestSent = true;
    Ref<DldBadProfile> self = RefAs<DldBadProfile>();
    ServerConnector::Instance().ClearBlockedProfile(m_salt, m_password,
                                                    [self](bool cleared)
                                                    {
                                                        if (DldBadProfile* dialog = self.Get())
                                                            dialog->OnCleared(cleared);
                                                    });
}

void DldBadProfile::OnCleared(bool cleared)
{
    if (!cleared)
    {
        Log::Info("Bad Profile: the profile was not cleared");
        return;
    }
    // The store is emptied before the scene loads, so start-up does not begin on the old profile's
    // data.
    Data::DeleteAllData();
    CloseDlg();
    SceneLoader::LoadScene(SceneLoader::kStartUpScene);
}

} // namespace bv
