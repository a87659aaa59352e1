#pragma once
// A box the player does not own: a tap leads to the shop's tasks section; ready once the
// pack is bought (its timer never ran).
#include "menus/IBoxUIState.h"

namespace bv
{

class BoxUIState_Unbought : public IBoxUIState
{
public:
    using IBoxUIState::IBoxUIState;
    void SetState() override;
    void OnBtnDown() override;
    [[nodiscard]] const char* Name() const override { return "BoxUIState_Unbought"; }
};

} // namespace bv
