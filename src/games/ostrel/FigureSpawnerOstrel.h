#pragma once
// Ostrel's dealer: the shared bag of figure templates.
#include "core/FigureSpawner.h"

namespace bv
{

class FigureSpawnerOstrel : public Behaviour<FigureSpawnerOstrel, FigureSpawner>
{
};

} // namespace bv
