#pragma once
// A gold pack of the shop's gold section: its name, how much gold, the price in gems (red
// while the gems do not reach it). A press asks first (DlgBuyGold).
#include "engine/Component.h"
#include "engine/Ref.h"
#include "progression/GoldPack.h"

#include <optional>

namespace bv
{

class Button;
class Image;
class Text;

class BuyGoldShopButton : public Behaviour<BuyGoldShopButton>
{
public:
    Ref<Image> m_goldIcon;
    Ref<Text> m_title;
    Ref<Text> m_howManyGoldText;
    Ref<Text> m_price;
    Ref<Button> m_buyButton;

    void InitData(const bv::GoldPack& pack);
    /// Recolours the price for the gems the player has now.
    void RefreshData();
    void OnBuyBtnDown();

    [[nodiscard]] const std::optional<bv::GoldPack>& GoldPack() const { return m_pack; }

private:
    std::optional<bv::GoldPack> m_pack;
};

} // namespace bv
