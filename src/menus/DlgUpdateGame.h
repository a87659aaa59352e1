#pragma once
// Tells the player that this version is too old to play on; its one button opens the
// game's page in the store. Start-up ends behind it.
#include "engine/Ref.h"
#include "hud/DlgAbstract.h"

namespace bv
{

class GameObject;
class Text;

class DlgUpdateGame : public Behaviour<DlgUpdateGame, DlgAbstract>
{
public:
    Ref<Text> m_title;
    Ref<Text> m_message;
    Ref<Text> m_updateBtnText;
    Ref<Button> m_updateBtn;
    /// Its own backdrop (start-up has no dialog backdrop of its own).
    Ref<GameObject> m_shadow;

    void Awake() override;
    void OpenDlg() override;
    /// Opens the store page of the game (the build setting "StoreUrl") through the desktop;
    /// when that cannot be done the message tells the player so, with the address.
    void OnUpdateBtnDown();
};

} // namespace bv
