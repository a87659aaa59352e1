/*
 * Lists four figures; the last one's final cell (3, 3) fills both row 3 and column 3, each from 0
 * to 7.
 */
#include "tutorials/GameTutorialMurrel.h"

namespace bv
{

void GameTutorialMurrel::InitFigures()
{
    SetScript({
        {"FigureMurrel_Y", {{7, 3}, {6, 3}, {5, 3}, {4, 3}, {5, 2}}},
        {"FigureMurrel_V", {{0, 3}, {1, 3}, {2, 3}, {2, 4}, {2, 5}}},
        {"FigureMurrel_V_2", {{1, 2}, {2, 2}, {3, 2}, {3, 1}, {3, 0}}},
        {"FigureMurrel_I", {{3, 7}, {3, 6}, {3, 5}, {3, 4}, {3, 3}}},
    });
}

} // namespace bv
