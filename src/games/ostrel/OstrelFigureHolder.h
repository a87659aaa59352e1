#pragma once
// The Ostrel shape table: the tetrahexes, each orientation its own figure, and the single
// cell. A figure has two shapes because odd columns sit half a cell lower: "Shape_1" for an
// anchor in an even column, "Shape_2" for an anchor in an odd one.
#include "core/Figure.h"

#include <span>
#include <string_view>
#include <vector>

namespace bv
{

enum class OstrelShape
{
    Figure_O_vertical = 0,
    Figure_O_verticalMirror = 1,
    Figure_O_horizontal = 2,
    Figure_P_0 = 3,
    Figure_P_60 = 4,
    Figure_P_120 = 5,
    Figure_P_180 = 6,
    Figure_P_240 = 7,
    Figure_P_300 = 8,
    Figure_P_0_mirror = 9,
    Figure_P_60_mirror = 10,
    Figure_P_120_mirror = 11,
    Figure_P_180_mirror = 12,
    Figure_P_240_mirror = 13,
    Figure_P_300_mirror = 14,
    Figure_C_0 = 15,
    Figure_C_60 = 16,
    Figure_C_120 = 17,
    Figure_C_180 = 18,
    Figure_C_240 = 19,
    Figure_C_300 = 20,
    Figure_I_0 = 21,
    Figure_I_45 = 22,
    Figure_I_135 = 23,
    Figure_S_0 = 24,
    Figure_S_45 = 25,
    Figure_S_45_mirror = 26,
    Figure_S_90 = 27,
    Figure_S_135 = 28,
    Figure_S_135_mirror = 29,
    Figure_Y = 30,
    Figure_Y_mirror = 31,
    Figure_J_0 = 32,
    Figure_J_60 = 33,
    Figure_J_120 = 34,
    Figure_J_180 = 35,
    Figure_J_240 = 36,
    Figure_J_300 = 37,
    Figure_L_0 = 38,
    Figure_L_60 = 39,
    Figure_L_120 = 40,
    Figure_L_180 = 41,
    Figure_L_240 = 42,
    Figure_L_300 = 43,
    Figure_Single = 44,
};

inline constexpr int kOstrelShapeCount = 45;

/// The board column parity a shape is read for: a point with an odd x offset lands in a
/// column of the other parity, which sits half a cell lower or higher.
[[nodiscard]] constexpr bool IsOddColumn(int x)
{
    return x % 2 != 0;
}

class OstrelFigureHolder
{
public:
    /// "Shape_1" and "Shape_2" of the type; a type outside the table gives two empty shapes.
    [[nodiscard]] static std::vector<Shape> GetFigureShapes(OstrelShape type);
    /// The points of "Shape_1" (anchor in an even column), in their stored order.
    [[nodiscard]] static std::span<const Vec2Int> Points(OstrelShape type);
    /// The member name, such as "Figure_P_60" ("" outside the table).
    [[nodiscard]] static std::string_view Name(OstrelShape type);
};

} // namespace bv
