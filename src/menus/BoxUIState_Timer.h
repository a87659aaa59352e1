#pragma once
// A waiting box: the time left and the gem price of ending the wait, once a second; a tap
// offers the speed-up. Server time lost: the network state.
#include "menus/IBoxUIState.h"

namespace bv
{

class BoxUIState_Timer : public IBoxUIState
{
public:
    using IBoxUIState::IBoxUIState;
    void UpdateState() override;
    void SetState() override;
    void OnBtnDown() override;
    [[nodiscard]] const char* Name() const override { return "BoxUIState_Timer"; }

    /// The time left as the box shows it: "HH:mm:ss" from an hour on, else "mm:ss".
    [[nodiscard]] static std::string FormatTimeLeft(int seconds);
};

} // namespace bv
