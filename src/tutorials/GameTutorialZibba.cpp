/*
 * Lists three figures of five cells that together fill row 3 from column 0 to 7.
 */
#include "tutorials/GameTutorialZibba.h"

namespace bv
{

void GameTutorialZibba::InitFigures()
{
    SetScript({
        {"Figure_J_180", {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}}},
        {"Figure_I_90", {{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}}},
        {"Figure_J", {{7, 3}, {7, 2}, {7, 1}, {7, 0}, {6, 0}}},
    });
}

} // namespace bv
