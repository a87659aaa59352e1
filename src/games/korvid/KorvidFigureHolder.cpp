/*
 * Keeps the points of every Korvid shape in one constant table and hands them out by type. Points
 * and Name look up the same row through the shared table helpers, and GetFigureShapes builds on
 * Points. The rows stand in the order of the KorvidShape values and their number is fixed by
 * kKorvidShapeCount, so a new shape touches the enum, the count and the table together. Offsets
 * may be negative: Figure_L_0 runs from its anchor down to [0, -2] and ends at [1, -2].
 */
#include "games/korvid/KorvidFigureHolder.h"

#include "games/common/ShapeTable.h"

#include <array>

namespace bv
{

namespace
{

// y grows upwards; the first point is the anchor.
constexpr std::array<ShapeRow, kKorvidShapeCount> kTable{{
    {"Figure_I_0", {{{0, 0}, {0, 1}, {0, 2}, {0, 3}}}, 4},
    {"Figure_I_90", {{{0, 0}, {1, 0}, {2, 0}, {3, 0}}}, 4},
    {"Figure_J_0", {{{0, 0}, {1, 0}, {1, 1}, {1, 2}}}, 4},
    {"Figure_J_90", {{{0, 0}, {0, -1}, {1, -1}, {2, -1}}}, 4},
    {"Figure_J_180", {{{0, 0}, {0, 1}, {0, 2}, {1, 2}}}, 4},
    {"Figure_J_270", {{{0, 0}, {1, 0}, {2, 0}, {2, -1}}}, 4},
    {"Figure_L_0", {{{0, 0}, {0, -1}, {0, -2}, {1, -2}}}, 4},
    {"Figure_L_90", {{{0, 0}, {0, 1}, {1, 1}, {2, 1}}}, 4},
    {"Figure_L_180", {{{0, 0}, {0, 1}, {0, 2}, {-1, 2}}}, 4},
    {"Figure_L_270", {{{0, 0}, {1, 0}, {2, 0}, {2, 1}}}, 4},
    {"Figure_T_0", {{{0, 0}, {0, 1}, {-1, 1}, {1, 1}}}, 4},
    {"Figure_T_90", {{{0, 0}, {0, 1}, {-1, 1}, {0, 2}}}, 4},
    {"Figure_T_180", {{{0, 0}, {1, 0}, {2, 0}, {1, 1}}}, 4},
    {"Figure_T_270", {{{0, 0}, {0, 1}, {0, 2}, {1, 1}}}, 4},
    {"Figure_S_0", {{{0, 0}, {1, 0}, {1, 1}, {2, 1}}}, 4},
    {"Figure_S_90", {{{0, 0}, {0, 1}, {-1, 1}, {-1, 2}}}, 4},
    {"Figure_Z_0", {{{0, 0}, {1, 0}, {1, -1}, {2, -1}}}, 4},
    {"Figure_Z_90", {{{0, 0}, {0, 1}, {1, 1}, {1, 2}}}, 4},
    {"Figure_O_0", {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}}, 4},
    {"Figure_SingleBlock", {{{0, 0}}}, 1},
}};

} // namespace

std::span<const Vec2Int> KorvidFigureHolder::Points(KorvidShape type)
{
    return ShapePoints(kTable, type);
}

std::string_view KorvidFigureHolder::Name(KorvidShape type)
{
    return ShapeName(kTable, type);
}

std::vector<Shape> KorvidFigureHolder::GetFigureShapes(KorvidShape type)
{
    // The points are copied into a vector of the shape's own, so changing a figure's shape leaves
    // the table alone.
    const auto points = Points(type);
    return {Shape{"Shape_1", std::vector<Vec2Int>(points.begin(), points.end())}};
}

} // namespace bv
