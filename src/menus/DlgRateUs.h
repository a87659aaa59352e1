#pragma once
// The rating prompt. Offered at the menu's entry after a level-up from the level the
// configuration names (rateUsLvlReq) until the player has rated or said never. The second
// button is "later" on every showing but the last planned one (rateUsShowsNumber), where it
// is "never". The store keeps whether the player answered for good and how often the prompt
// was shown.
#include "engine/Ref.h"
#include "hud/DlgAbstract.h"

namespace bv
{

class Text;

class DlgRateUs : public Behaviour<DlgRateUs, DlgAbstract>
{
public:
    Ref<Text> m_title;
    Ref<Text> m_description;
    Ref<Text> m_rateBtnText;
    Ref<Text> m_secondBtnText;

    static constexpr const char* kAlreadyRatedKey = "AlreadyRated";
    static constexpr const char* kCounterKey = "RateUsCounter";

    /// The player's level has reached rateUsLvlReq and the player has not answered for good.
    [[nodiscard]] static bool CanIShowRateUs();

    void OpenDlg() override;
    /// The rate button: marks the prompt answered, closes, opens the rating page.
    void Rate();
    /// The second button: "later" or "never", as the opening chose.
    void OnSecondBtnDown();
    void Later();
    void Never();

    /// Whether this showing's second button says never.
    [[nodiscard]] bool OffersNever() const { return m_offersNever; }

private:
    bool m_offersNever = false;
};

} // namespace bv
