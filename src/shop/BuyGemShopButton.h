#pragma once
// A gem pack of the shop's gems section: its name, how many gems, the price in dollars. A
// press pays real money for it and grants the gems once paid.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "progression/GemsPack.h"

#include <optional>
#include <string>

namespace bv
{

class Button;
class Text;

class BuyGemShopButton : public Behaviour<BuyGemShopButton>
{
public:
    Ref<Text> m_title;
    Ref<Text> m_howManyGemsText;
    Ref<Text> m_price;
    Ref<Button> m_buyButton;

    /// Shows `pack`, sold as the product `productId` (its configuration key).
    void InitData(const bv::GemsPack& pack, const std::string& productId);
    void OnBuyBtnDown();

    [[nodiscard]] const std::optional<bv::GemsPack>& GemsPack() const { return m_pack; }

private:
    std::optional<bv::GemsPack> m_pack;
    std::string m_productId;
};

} // namespace bv
