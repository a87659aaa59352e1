#pragma once
// Dravik's saved state: placed blocks are whole moves there, so they are kept as they are,
// and every cell gets its picture back (a placed block's colour is its picture).
#include "core/RollBack.h"

namespace bv
{

class RollBackDravik : public Behaviour<RollBackDravik, RollBack>
{
public:
    void SaveGrid() override;
    void ResetGrid() override;
};

} // namespace bv
