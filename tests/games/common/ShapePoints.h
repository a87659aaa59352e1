#pragma once
// Point-list arithmetic for checking figure shapes: turns, mirrors, and comparing shapes
// wherever they stand.
#include "engine/Math.h"

#include <set>
#include <utility>
#include <vector>

namespace bv::test
{

using PointSet = std::set<std::pair<int, int>>;

/// The points moved so that the lowest x and the lowest y are 0.
[[nodiscard]] PointSet Normalised(const std::vector<Vec2Int>& points);
/// A quarter turn anticlockwise about the origin.
[[nodiscard]] std::vector<Vec2Int> Rotated(const std::vector<Vec2Int>& points);
/// Mirrored left to right about the origin.
[[nodiscard]] std::vector<Vec2Int> Mirrored(const std::vector<Vec2Int>& points);
/// Every point reaches every other through edge neighbours.
[[nodiscard]] bool IsConnected(const std::vector<Vec2Int>& points);

} // namespace bv::test
