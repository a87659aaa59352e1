#pragma once
#include "engine/Component.h"

namespace bv
{

/// A trigger area below the board: a cell tagged "Full" that falls into it is destroyed.
class DeathBlocksArea : public Behaviour<DeathBlocksArea>
{
public:
    void OnTriggerEnter2D(Collider2D& other) override;
};

} // namespace bv
