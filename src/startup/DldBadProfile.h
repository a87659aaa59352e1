#pragma once
// The only dialog of "BadProfile": the player was blocked. OK asks the server, once per
// visit of the scene, to clear the profile; a clear answer empties the store and starts the
// game again as a new installation. A failed or refused clearing leaves the dialog up.
#include "engine/Ref.h"
#include "hud/DlgAbstract.h"

#include <string>

namespace bv
{

class GameObject;
class Text;

class DldBadProfile : public Behaviour<DldBadProfile, DlgAbstract>
{
public:
    /// The server salt that signs the clearing request and the pass phrase of its answer;
    /// the scene fills them from the online settings.
    std::string m_salt;
    std::string m_password;
    Ref<Text> m_title;
    Ref<Text> m_message;
    Ref<Text> m_updateBtnText;
    Ref<Button> m_okBtn;
    Ref<GameObject> m_shadow;

    void Awake() override;
    void Start() override;

    void OpenDlg() override;
    void OnBtnOkDown();

    [[nodiscard]] bool IsRequestSent() const { return m_requestSent; }

private:
    void OnCleared(bool cleared);

    bool m_requestSent = false;
};

} // namespace bv
