#pragma once
// Asks before a task pack is bought with gems: its name, how many tasks, their difficulty,
// the gold and experience they may bring, and the gem price (red when the gems do not reach
// it). Its buy button buys through the shop, then closes.
#include "engine/Ref.h"
#include "hud/DlgAbstract.h"
#include "progression/TaskPack.h"

#include <optional>

namespace bv
{

class Button;
class Slider;
class Text;

class DlgBuyTaskPack : public Behaviour<DlgBuyTaskPack, DlgAbstract>
{
public:
    Ref<Text> m_name;
    Ref<Text> m_tasksCount;
    Ref<Slider> m_hardLvlSlider;
    Ref<Text> m_price;
    Ref<Text> m_difficultyCaption;
    Ref<Text> m_awardCaption;
    Ref<Text> m_potentialGold;
    Ref<Text> m_potentialXP;
    Ref<Button> m_buyBtn;

    void OpenDlg(const TaskPack& pack, bool isAssistant);
    /// What the buy button does for the pack on offer; the first press takes it.
    void OnBuyBtnDown();

    [[nodiscard]] const std::optional<TaskPack>& ShownPack() const { return m_pack; }

private:
    std::optional<TaskPack> m_pack;
    bool m_isAssistant = false;
};

} // namespace bv
