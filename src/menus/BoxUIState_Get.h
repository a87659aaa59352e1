#pragma once
// A box ready to open: a tap adds the pack's tasks and restarts its timer (or, without server
// time, leaves the restart to the network state).
#include "menus/IBoxUIState.h"

namespace bv
{

class BoxUIState_Get : public IBoxUIState
{
public:
    using IBoxUIState::IBoxUIState;
    void SetState() override;
    void OnBtnDown() override;
    void OnDisable() override;
    [[nodiscard]] const char* Name() const override { return "BoxUIState_Get"; }
};

} // namespace bv
