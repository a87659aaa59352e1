/*
 * Lists four figures; the last one fills both row 3 (columns 0 to 7) and column 4 (rows 0 to 7).
 */
#include "tutorials/GameTutorialLantoro.h"

namespace bv
{

void GameTutorialLantoro::InitFigures()
{
    SetScript({
        {"FigureLantoro_J_180", {{4, 0}, {4, 1}, {4, 2}, {5, 2}}},
        {"FigureLantoro_I_90", {{0, 3}, {1, 3}, {2, 3}, {3, 3}}},
        {"FigureLantoro_I_0", {{4, 7}, {4, 6}, {4, 5}, {4, 4}}},
        {"FigureLantoro_I_90_2", {{4, 3}, {5, 3}, {6, 3}, {7, 3}}},
    });
}

} // namespace bv
