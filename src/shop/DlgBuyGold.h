#pragma once
// Asks before gold is bought with gems: the pack's picture, how much gold, the gem price (red
// when the gems do not reach it). Its buy button hands the purchase to the shop tab through
// TryBuyGoldPackBtnDown, then closes.
#include "engine/Ref.h"
#include "hud/DlgAbstract.h"
#include "progression/GoldPack.h"

#include <memory>
#include <optional>

namespace bv
{

class Button;
class Image;
class Sprite;
class Text;

class DlgBuyGold : public Behaviour<DlgBuyGold, DlgAbstract>
{
public:
    Ref<Image> m_image;
    Ref<Text> m_message;
    Ref<Text> m_buyLabel;
    Ref<Button> m_buyBtn;

    void OpenDlg(const GoldPack& goldPack, std::shared_ptr<Sprite> icon, bool isAssistant);
    void OnBuyGoldBtnDown();

    /// The pack on offer while the dialog is open.
    [[nodiscard]] const std::optional<GoldPack>& ShownPack() const { return m_goldPack; }

private:
    std::optional<GoldPack> m_goldPack;
    bool m_isAssistant = false;
};

} // namespace bv
