#pragma once
// The pentomino shape table of Zibba and Murrel: the twelve pentominoes, each listing every
// distinct rotation and reflection, and the single block. A tracing is accepted inside any
// listed orientation, and the place search tries them in the listed order.
#include "core/Figure.h"

#include <span>
#include <string_view>
#include <vector>

namespace bv
{

enum class ZibbaShape
{
    Figure_F = 0,
    Figure_I = 1,
    Figure_L = 2,
    Figure_N = 3,
    Figure_P = 4,
    Figure_T = 5,
    Figure_U = 6,
    Figure_V = 7,
    Figure_W = 8,
    Figure_X = 9,
    Figure_Y = 10,
    Figure_Z = 11,
    Figure_SingleBlock = 12,
};

inline constexpr int kZibbaShapeCount = 13;

class ZibbaFigureHolder
{
public:
    /// The orientations of the pentomino as "Shape_1", "Shape_2", ... in table order; none
    /// for a value outside the table.
    [[nodiscard]] static std::vector<Shape> GetFigureShapes(ZibbaShape shape);
    /// The points of one orientation (0 is "Shape_1"), empty outside the table.
    [[nodiscard]] static std::span<const Vec2Int> Points(ZibbaShape shape, int orientation = 0);
    /// How many orientations the shape lists (0 outside the table).
    [[nodiscard]] static int OrientationCount(ZibbaShape shape);
    /// The member name, such as "Figure_L" ("" outside the table).
    [[nodiscard]] static std::string_view Name(ZibbaShape shape);
};

} // namespace bv
