#pragma once
// The shop's gems section: the six real-money gem packs ("Pack1" … "Pack6"), and the line
// that says buying takes the adverts away.
#include "progression/GemsPack.h"
#include "progression/OrderedDictionary.h"
#include "shop/ShopSection.h"

#include <optional>
#include <string>
#include <vector>

namespace bv
{

class BuyGemShopButton;
class Text;

class GemsShopSection : public Behaviour<GemsShopSection, ShopSection>
{
public:
    static constexpr const char* kKeys[] = {"Pack1", "Pack2", "Pack3", "Pack4", "Pack5", "Pack6"};

    std::vector<std::string> m_keys{std::begin(kKeys), std::end(kKeys)};
    std::vector<Ref<BuyGemShopButton>> m_buyGemButtons; // parallel to m_keys
    Ref<Text> m_noAdsText;

    void InitSection() override;
    /// Hides the no-ads line for a paying player.
    void UpdateSectionNoAds(bool isPayer);

private:
    std::optional<OrderedDictionary<GemsPack>> m_gemPacks;
};

} // namespace bv
