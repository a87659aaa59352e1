#pragma once
// The Korvid shape table: the seven tetrominoes, each orientation its own figure, and the
// single block. Lantoro's figures use the same table.
#include "core/Figure.h"

#include <span>
#include <string_view>
#include <vector>

namespace bv
{

enum class KorvidShape
{
    Figure_I_0 = 0,
    Figure_I_90 = 1,
    Figure_J_0 = 2,
    Figure_J_90 = 3,
    Figure_J_180 = 4,
    Figure_J_270 = 5,
    Figure_L_0 = 6,
    Figure_L_90 = 7,
    Figure_L_180 = 8,
    Figure_L_270 = 9,
    Figure_T_0 = 10,
    Figure_T_90 = 11,
    Figure_T_180 = 12,
    Figure_T_270 = 13,
    Figure_S_0 = 14,
    Figure_S_90 = 15,
    Figure_Z_0 = 16,
    Figure_Z_90 = 17,
    Figure_O_0 = 18,
    Figure_SingleBlock = 19,
};

inline constexpr int kKorvidShapeCount = 20;

class KorvidFigureHolder
{
public:
    /// One shape "Shape_1" with the type's points; a type outside the table gives one shape
    /// with no points.
    [[nodiscard]] static std::vector<Shape> GetFigureShapes(KorvidShape type);
    /// The points of a type, in their stored order (empty outside the table).
    [[nodiscard]] static std::span<const Vec2Int> Points(KorvidShape type);
    /// The member name, such as "Figure_L_0" ("" outside the table).
    [[nodiscard]] static std::string_view Name(KorvidShape type);
};

} // namespace bv
