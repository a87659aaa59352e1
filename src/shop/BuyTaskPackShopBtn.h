#pragma once
// A task pack of the shop's tasks section, sold for gems: its name, how many tasks, their
// difficulty and the price (red while the gems do not reach it). A press asks first
// (DlgBuyTaskPack).
#include "engine/Component.h"
#include "engine/Ref.h"
#include "progression/TaskPack.h"

#include <optional>
#include <string>

namespace bv
{

class Button;
class Image;
class Slider;
class Text;

class BuyTaskPackShopBtn : public Behaviour<BuyTaskPackShopBtn>
{
public:
    Ref<Text> m_title;
    Ref<Text> m_priceText;
    Ref<Text> m_tasksCount;
    Ref<Image> m_icon;
    Ref<Button> m_buyBtn;
    Ref<Slider> m_hardLvlSlider;

    virtual void InitData(const bv::TaskPack& pack, const std::string& key);
    virtual void RefreshData();
    virtual void OnBuyBtnDown();

    [[nodiscard]] const std::optional<bv::TaskPack>& TaskPack() const { return m_pack; }
    [[nodiscard]] const std::string& PackKey() const { return m_packKey; }

protected:
    /// Name, difficulty and the pack itself: what every kind of element shows.
    void ShowPack(const bv::TaskPack& pack, const std::string& key);

    std::optional<bv::TaskPack> m_pack;
    std::string m_packKey;
};

} // namespace bv
