#pragma once
// A task pack of the shop's tasks section that is not sold for gems: the video pack (watch
// an advert, get its tasks) or a premium timer box paid with real money. A box the player
// owns shows its bought layer, hides its price and takes no more presses.
#include "shop/BuyTaskPackShopBtn.h"

namespace bv
{

class GameObject;

class BuyTimerTaskShopBtn : public Behaviour<BuyTimerTaskShopBtn, BuyTaskPackShopBtn>
{
public:
    Ref<GameObject> m_boughtLayer;
    bool m_isVideoTaskPack = false;

    void InitData(const bv::TaskPack& pack, const std::string& key) override;
    void RefreshData() override;
    void OnBuyBtnDown() override;
    void SetBoughtLayer(bool state);

    [[nodiscard]] bool IsBought() const { return m_isBought; }

private:
    bool m_isBought = false;
};

} // namespace bv
