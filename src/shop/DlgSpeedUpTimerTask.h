#pragma once
// Offers to end a timer box's wait for gems: the box's name and the price, which falls as the
// wait runs down (red when the gems do not reach it). The speed-up button pays through the
// shop and closes; any other way out (the cross, the back key) says so first with
// CloseSpeedUpDlgBtnDownEvent.
#include "engine/Ref.h"
#include "hud/DlgAbstract.h"
#include "progression/TaskPack.h"

#include <optional>

namespace bv
{

class Text;

class DlgSpeedUpTimerTask : public Behaviour<DlgSpeedUpTimerTask, DlgAbstract>
{
public:
    Ref<Text> m_message;
    Ref<Text> m_price;

    void OpenDlg(const TaskPack& pack);
    void CloseDlg() override;
    void OnSpeedUpBtnDown();
    void Update() override;

    [[nodiscard]] const std::optional<TaskPack>& ShownPack() const { return m_pack; }

private:
    void RefreshPrice();

    std::optional<TaskPack> m_pack;
    bool m_closingPlainly = false;
};

} // namespace bv
