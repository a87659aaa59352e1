/*
 * Turns, mirrors and compares shapes given as lists of cells. Rotated and Mirrored work about the
 * origin and may give negative coordinates. Normalised then shifts the result to 0 and puts it in
 * a set, so that neither position nor order counts in a comparison.
 */
#include "games/common/ShapePoints.h"

#include <algorithm>
#include <cstdlib>

namespace bv::test
{

// Needs at least one point; repeated points merge into one.
PointSet Normalised(const std::vector<Vec2Int>& points)
{
    int minX = points.front().x;
    int minY = points.front().y;
    for (const Vec2Int p : points)
    {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
    }
    PointSet out;
    for (const Vec2Int p : points)
        out.insert({p.x - minX, p.y - minY});
    return out;
}

std::vector<Vec2Int> Rotated(const std::vector<Vec2Int>& points)
{
    std::vector<Vec2Int> out;
    // For example, (2, 1) becomes (-1, 2).
    for (const Vec2Int p : points)
        out.push_back({-p.y, p.x});
    return out;
}

std::vector<Vec2Int> Mirrored(const std::vector<Vec2Int>& points)
{
    std::vector<Vec2Int> out;
    for (const Vec2Int p : points)
        out.push_back({-p.x, p.y});
    return out;
}

bool IsConnected(const std::vector<Vec2Int>& points)
{
    std::vector<Vec2Int> reached{points.front()};
    // `reached` grows while it is walked, so the loop goes by index and ends once no new neighbour
    // turns up.
    for (size_t i = 0; i < reached.size(); ++i)
        for (const Vec2Int p : points)
        {
            const Vec2Int d = p - reached[i];
            if (std::abs(d.x) + std::abs(d.y) == 1 &&
                std::find(reached.begin(), reached.end(), p) == reached.end())
                reached.push_back(p);
        }
    // The points have to be distinct, since a repeated one is reached once but counted twice.
    return reached.size() == points.size();
}

} // namespace bv::test
