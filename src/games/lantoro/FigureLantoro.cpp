/*
 * Leaves the figure's whole late update to the inherited rest-and-tap step.
 */
#include "games/lantoro/FigureLantoro.h"

namespace bv
{

void FigureLantoro::FigureLateUpdate()
{
    RestAndSwitchOnTap();
}

} // namespace bv
