#pragma once
// How a finger traces a figure on the board: one neighbouring cell per step.
#include "engine/Math.h"

#include <cstddef>
#include <vector>

namespace bv
{

/// The cells a finger passes over to trace `cells`, from cells[start]: neighbour to
/// neighbour, back over traced cells where the figure branches (passing a traced cell does
/// nothing), ending on the last new cell. Cells out of reach (a figure that is not
/// connected) follow, each walked the same way.
[[nodiscard]] std::vector<Vec2Int> FingerPath(const std::vector<Vec2Int>& cells, size_t start = 0);

} // namespace bv
