#pragma once
// Korvid's board: the plain square board as it is.
#include "core/Grid.h"

namespace bv
{

class GridKorvid : public Behaviour<GridKorvid, Grid>
{
};

} // namespace bv
