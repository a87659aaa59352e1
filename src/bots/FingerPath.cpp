/*
 * Walks a figure's cells depth first so that a finger can trace them in neighbouring steps.
 */
#include "bots/FingerPath.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace bv
{

std::vector<Vec2Int> FingerPath(const std::vector<Vec2Int>& cells, size_t start)
{
    auto isNeighbour = [](Vec2Int a, Vec2Int b)
    { return std::abs(a.x - b.x) + std::abs(a.y - b.y) == 1; };
    std::vector<Vec2Int> path;
    if (cells.empty())
        return path;
    std::vector<char> seen(cells.size(), 0);
    // For (0,0), (1,0), (2,0), (1,1) the path is (0,0), (1,0), (2,0), back to (1,0), then (1,1).
    const std::function<void(size_t)> visit = [&](size_t i)
    {
        seen[i] = 1;
        path.push_back(cells[i]);
        for (size_t j = 0; j < cells.size(); ++j)
            if (!seen[j] && isNeighbour(cells[i], cells[j]))
            {
                visit(j);
                // Once every cell is traced the finger stays where the figure was placed.
                if (std::find(seen.begin(), seen.end(), 0) != seen.end())
                    path.push_back(cells[i]);
            }
    };
    // A start past the end is clamped to the last cell.
    visit(std::min(start, cells.size() - 1));
    // Each separate part begins with a jump.
    for (size_t i = 0; i < cells.size(); ++i)
        if (!seen[i])
            visit(i);
    return path;
}

} // namespace bv
