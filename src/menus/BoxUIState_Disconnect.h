#pragma once
// A box without server time: the network icon until a verified time arrives, then the timer
// (restarted first when the box was opened offline) or, if it ran out meanwhile, ready.
#include "menus/IBoxUIState.h"

namespace bv
{

class BoxUIState_Disconnect : public IBoxUIState
{
public:
    using IBoxUIState::IBoxUIState;
    void UpdateState() override;
    void SetState() override;
    void OnBtnDown() override;
    [[nodiscard]] const char* Name() const override { return "BoxUIState_Disconnect"; }
};

} // namespace bv
