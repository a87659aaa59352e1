/*
 * Asks for acceptance of the changed terms and offers links to read them first. Awake connects the
 * accept button, and opening fills the texts and shows the backdrop. Accepting hides the backdrop,
 * reports and stores the answer and closes, while the links leave the dialog open.
 */
#include "menus/DlgUpdateTerms.h"

#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "menus/ExternalPage.h"
#include "online/OnlineSettings.h"
#include "progression/User.h"
#include "services/Localization.h"

namespace bv
{

void DlgUpdateTerms::Awake()
{
    DlgAbstract::Awake();
    if (Button* button = m_acceptBtn.Get())
    {
        // The listener resolves the Ref at each press, so it does not depend on the dialog
        // outliving the button.
        Ref<DlgUpdateTerms> self = RefAs<DlgUpdateTerms>();
        button->AddListener(
            [self]
            {
                if (DlgUpdateTerms* dialog = self.Get())
                    dialog->OnAcceptBtnDown();
            });
    }
}

void DlgUpdateTerms::OpenDlg()
{
    if (Text* text = m_title.Get())
        text->SetText(Localization::Get("dlg_updateTerms_title"));
    if (Text* text = m_message.Get())
        text->SetText(Localization::Get("dlg_updateTerms_message"));
    if (Text* text = m_acceptBtnText.Get())
        text->SetText(Localization::Get("dlg_updateTerms_btn_accept"));
    if (Text* text = m_termsLinkText.Get())
        text->SetText(Localization::Get("dlg_updateTerms_link_terms"));
    if (Text* text = m_privacyLinkText.Get())
        text->SetText(Localization::Get("dlg_updateTerms_link_privacy"));
    if (GameObject* shadow = m_shadow.Get())
        shadow->SetActive(true);
    DlgAbstract::OpenDlg();
}

void DlgUpdateTerms::OnAcceptBtnDown()
{
    // A second press after closing would raise the event again.
    if (!IsOpened())
        return;
    if (GameObject* shadow = m_shadow.Get())
        shadow->SetActive(false);
    // Raised before the acceptance is stored, so a listener must take the event itself as the
    // answer and not read the stored value.
    EventManager::UpdateTermsDialogAcceptClicked.SafeInvoke();
    User::SetAcceptNewTerms(true);
    CloseDlg();
}

void DlgUpdateTerms::OnTermsLinkDown()
{
    // The colour changes whether or not the page opens, and it stays for later showings, as
    // OpenDlg sets the texts but no colours.
    if (Text* text = m_termsLinkText.Get())
        text->color = kVisitedLinkColor;
    OpenExternalPage(OnlineSettings::Current().termsOfServiceUrl);
}

void DlgUpdateTerms::OnPrivacyPolicyLinkDown()
{
    if (Text* text = m_privacyLinkText.Get())
        text->color = kVisitedLinkColor;
    OpenExternalPage(OnlineSettings::Current().privacyPolicyUrl);
}

} // namespace bv
