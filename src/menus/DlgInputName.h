#pragma once
// The player's name for the leader lists. OK takes a name that is not empty and differs from
// the stored one; leaving the dialog while the profile still has no name tells the player
// that the records need one. Opened for a game (from its records), a taken name goes on to
// that game's records.
#include "engine/Ref.h"
#include "hud/DlgAbstract.h"
#include "progression/Game.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace bv
{

class Image;
class InputField;
class Sprite;
class Text;

class DlgInputName : public Behaviour<DlgInputName, DlgAbstract>
{
public:
    Ref<Text> m_title;
    Ref<Text> m_notice;
    Ref<Text> m_placeholder;
    Ref<InputField> m_inputField;
    Ref<Button> m_okBtn;
    Ref<Image> m_okBtnImage;
    std::shared_ptr<Sprite> m_enableBtnSprite;
    std::shared_ptr<Sprite> m_disableBtnSprite;

    /// Most characters (code points) a name keeps: a leader row shows this many at the size
    /// the list is drawn in.
    static constexpr int kMaxNameLength = 20;

    void Awake() override;
    void OpenDlg() override;
    /// Remembers `game` for its records, then opens as above.
    void OpenDlg(const Game& game);
    void CloseDlg() override;
    void OnOkBtnDown();

    /// What the field holds as a name: valid UTF-8 only, no control characters, no spaces at
    /// the ends, at most kMaxNameLength code points. Right-to-left text and emoji stay.
    [[nodiscard]] static std::string CleanName(std::string_view typed);
    [[nodiscard]] bool IsOkEnabled() const;

private:
    void RefreshOkButton(const std::string& typed);

    std::optional<Game> m_game;
};

} // namespace bv
