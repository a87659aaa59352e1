#pragma once
// Asks the player to accept the changed terms. Accepting stores the acceptance and raises
// UpdateTermsDialogAcceptClicked, on which start-up goes on.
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

    void Awake() override;
    void OpenDlg() override;
    void OnAcceptBtnDown();
};

} // namespace bv
