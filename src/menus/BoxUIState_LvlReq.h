#pragma once
// An owned box above the player's level: the level it opens at; ready at the level-up that
// reaches it.
#include "menus/IBoxUIState.h"

#include <string>

namespace bv
{

class BoxUIState_LvlReq : public IBoxUIState
{
public:
    using IBoxUIState::IBoxUIState;
    void SetState() override;
    void OnBtnDown() override;
    [[nodiscard]] const char* Name() const override { return "BoxUIState_LvlReq"; }

private:
    std::string m_lvlReqText; // the text it last built
};

} // namespace bv
