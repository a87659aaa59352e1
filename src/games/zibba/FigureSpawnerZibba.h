#pragma once
// The dealer of Zibba and Murrel: the shared bag, and a gold figure now and then once the
// gold-figure feature is bought.
#include "core/FigureSpawner.h"

namespace bv
{

class FigureSpawnerZibba : public Behaviour<FigureSpawnerZibba, FigureSpawner>
{
public:
    /// Deals as the shared dealer does; the newly dealt next figure turns gold with the
    /// controller's gold-figure chance (never while the tutorial runs).
    void Spawn() override;
};

} // namespace bv
