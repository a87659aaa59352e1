#pragma once
// The keys and pad buttons that play the game without a mouse, one line each in the player's
// language; opened from the settings dialog.
#include "engine/Ref.h"
#include "hud/DlgAbstract.h"

#include <array>

namespace bv
{

class Text;

class DlgKeys : public Behaviour<DlgKeys, DlgAbstract>
{
public:
    /// The texts' keys, in the order the page lists them.
    static constexpr std::array<const char*, 11> kLineKeys{
        "dlg_keys_move", "dlg_keys_next", "dlg_keys_activate",   "dlg_keys_back",
        "dlg_keys_tabs", "dlg_keys_hold", "dlg_keys_switch",     "dlg_keys_cancel",
        "dlg_keys_aids", "dlg_keys_hint", "dlg_keys_fullscreen",
    };

    Ref<Text> m_title;
    Ref<Text> m_message;

    /// Fills the page in the language chosen now (it may have changed since the last time).
    void OpenDlg() override;
};

} // namespace bv
