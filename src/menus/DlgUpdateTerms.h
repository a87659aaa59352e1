#pragma once
// Asks the player to accept the changed terms. Accepting stores the acceptance and raises
// UpdateTermsDialogAcceptClicked, on which start-up goes on.
#include "engine/Math.h"
#include "engine/Ref.h"
#include "hud/DlgAbstract.h"

namespace bv
{

class GameObject;
class Text;

class DlgUpdateTerms : public Behaviour<DlgUpdateTerms, DlgAbstract>
{
public:
    Ref<Text> m_title;
    Ref<Text> m_message;
    Ref<Text> m_acceptBtnText;
    Ref<Button> m_acceptBtn;
    /// Its own backdrop.
    Ref<GameObject> m_shadow;
    /// The two links under the message: the terms of service and the privacy policy.
    Ref<Text> m_termsLinkText;
    Ref<Text> m_privacyLinkText;

    void Awake() override;
    void OpenDlg() override;
    void OnAcceptBtnDown();
    /// Marks the link as visited and opens its page.
    void OnTermsLinkDown();
    void OnPrivacyPolicyLinkDown();

    /// The colour of a link once pressed.
    static constexpr Color kVisitedLinkColor{0.8f, 0.2f, 0.8f, 1.0f};
};

} // namespace bv
