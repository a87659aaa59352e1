#pragma once
// The shop's gold section: the three gold packs sold for gems ("Gold1" … "Gold3"), their
// prices recoloured whenever the gems change.
#include "progression/GoldPack.h"
#include "progression/OrderedDictionary.h"
#include "shop/ShopSection.h"

#include <optional>
#include <string>
#include <vector>

namespace bv
{

class BuyGoldShopButton;

class GoldShopSection : public Behaviour<GoldShopSection, ShopSection>
{
public:
    static constexpr const char* kKeys[] = {"Gold1", "Gold2", "Gold3"};

    std::vector<std::string> m_keys{std::begin(kKeys), std::end(kKeys)};
    std::vector<Ref<BuyGoldShopButton>> m_buyGoldButtons; // parallel to m_keys

    void InitSection() override;
    void OnDisable() override;
    /// Recolours every price for the gems the player has now.
    void Refresh();

    /// The configuration's gold packs as the section took them; empty before InitSection.
    [[nodiscard]] const OrderedDictionary<GoldPack>& GoldPacks() const;

private:
    void OnGemsChanged(int delta);

    std::optional<OrderedDictionary<GoldPack>> m_goldPacks;
    bool m_listening = false;
};

} // namespace bv
