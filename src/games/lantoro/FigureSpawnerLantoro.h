#pragma once
// Lantoro's dealer: the shared bag of figure templates.
#include "core/FigureSpawner.h"

namespace bv
{

class FigureSpawnerLantoro : public Behaviour<FigureSpawnerLantoro, FigureSpawner>
{
};

} // namespace bv
