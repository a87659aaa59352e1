#pragma once
// Korvid's dealer: the shared bag of figure templates.
#include "core/FigureSpawner.h"

namespace bv
{

class FigureSpawnerKorvid : public Behaviour<FigureSpawnerKorvid, FigureSpawner>
{
};

} // namespace bv
