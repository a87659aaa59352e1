/*
 * Turns a tetrahex type into the two board shapes a figure needs on a grid whose odd columns sit
 * lower. One constexpr table holds the points for an even-column anchor, its rows in the same
 * order as the OstrelShape members. Points and names are read from it directly, while
 * GetFigureShapes copies the points and derives the odd-column shape from that copy, so the table
 * stays the single source for both.
 */
#include "games/ostrel/OstrelFigureHolder.h"

#include "games/common/ShapeTable.h"

#include <array>

namespace bv
{

namespace
{

// Points for an anchor in an even column; y grows upwards, the first point is the anchor.
constexpr std::array<ShapeRow, kOstrelShapeCount> kTable{{
    {"Figure_O_vertical", {{{0, 0}, {0, 1}, {1, 1}, {1, 2}}}, 4},
    {"Figure_O_verticalMirror", {{{0, 0}, {0, 1}, {-1, 1}, {-1, 2}}}, 4},
    {"Figure_O_horizontal", {{{0, 0}, {-1, 1}, {1, 1}, {0, 1}}}, 4},
    {"Figure_P_0", {{{0, 0}, {0, 1}, {0, 2}, {1, 2}}}, 4},
    {"Figure_P_60", {{{0, 0}, {1, 1}, {2, 1}, {2, 0}}}, 4},
    {"Figure_P_120", {{{0, 0}, {1, 1}, {0, 1}, {-1, 2}}}, 4},
    {"Figure_P_180", {{{0, 0}, {-1, 1}, {0, 1}, {0, 2}}}, 4},
    {"Figure_P_240", {{{0, 0}, {0, 1}, {1, 1}, {2, 1}}}, 4},
    {"Figure_P_300", {{{0, 0}, {-1, 1}, {-2, 1}, {-1, 2}}}, 4},
    {"Figure_P_0_mirror", {{{0, 0}, {0, 1}, {0, 2}, {-1, 2}}}, 4},
    {"Figure_P_60_mirror", {{{0, 0}, {1, 1}, {2, 1}, {1, 2}}}, 4},
    {"Figure_P_120_mirror", {{{0, 0}, {-1, 1}, {-2, 1}, {0, 1}}}, 4},
    {"Figure_P_180_mirror", {{{0, 0}, {0, 1}, {0, 2}, {1, 1}}}, 4},
    {"Figure_P_240_mirror", {{{0, 0}, {-1, 1}, {0, 1}, {1, 2}}}, 4},
    {"Figure_P_300_mirror", {{{0, 0}, {-1, 1}, {-2, 1}, {-2, 0}}}, 4},
    {"Figure_C_0", {{{0, 0}, {-1, 1}, {-1, 2}, {0, 2}}}, 4},
    {"Figure_C_60", {{{0, 0}, {0, 1}, {1, 2}, {2, 1}}}, 4},
    {"Figure_C_120", {{{0, 0}, {1, 1}, {2, 0}, {2, -1}}}, 4},
    {"Figure_C_180", {{{0, 0}, {1, 1}, {1, 2}, {0, 2}}}, 4},
    {"Figure_C_240", {{{0, 0}, {1, 0}, {2, 0}, {2, 1}}}, 4},
    {"Figure_C_300", {{{0, 0}, {-1, 0}, {-2, 0}, {-2, 1}}}, 4},
    {"Figure_I_0", {{{0, 0}, {0, 1}, {0, 2}, {0, 3}}}, 4},
    {"Figure_I_45", {{{0, 0}, {1, 1}, {2, 1}, {3, 2}}}, 4},
    {"Figure_I_135", {{{0, 0}, {-1, 1}, {-2, 1}, {-3, 2}}}, 4},
    {"Figure_S_0", {{{0, 0}, {1, 1}, {1, 2}, {2, 2}}}, 4},
    {"Figure_S_45", {{{0, 0}, {1, 1}, {2, 0}, {3, 1}}}, 4},
    {"Figure_S_45_mirror", {{{0, 0}, {1, 0}, {2, 0}, {3, 0}}}, 4},
    {"Figure_S_90", {{{0, 0}, {-1, 1}, {-1, 2}, {-2, 2}}}, 4},
    {"Figure_S_135", {{{0, 0}, {0, 1}, {1, 2}, {1, 3}}}, 4},
    {"Figure_S_135_mirror", {{{0, 0}, {0, 1}, {-1, 2}, {-1, 3}}}, 4},
    {"Figure_Y", {{{0, 0}, {0, 1}, {-1, 2}, {1, 2}}}, 4},
    {"Figure_Y_mirror", {{{0, 0}, {1, 1}, {2, 0}, {1, 2}}}, 4},
    {"Figure_J_0", {{{0, 0}, {1, 1}, {1, 2}, {1, 3}}}, 4},
    {"Figure_J_60", {{{0, 0}, {1, 0}, {2, 0}, {3, 1}}}, 4},
    {"Figure_J_120", {{{0, 0}, {-1, 1}, {-2, 1}, {-2, 2}}}, 4},
    {"Figure_J_180", {{{0, 0}, {0, 1}, {0, 2}, {1, 3}}}, 4},
    {"Figure_J_240", {{{0, 0}, {1, 1}, {2, 1}, {3, 1}}}, 4},
    {"Figure_J_300", {{{0, 0}, {0, 1}, {-1, 2}, {-2, 2}}}, 4},
    {"Figure_L_0", {{{0, 0}, {-1, 1}, {-1, 2}, {-1, 3}}}, 4},
    {"Figure_L_60", {{{0, 0}, {0, 1}, {1, 2}, {2, 2}}}, 4},
    {"Figure_L_120", {{{0, 0}, {1, 1}, {2, 0}, {3, 0}}}, 4},
    {"Figure_L_180", {{{0, 0}, {0, 1}, {0, 2}, {-1, 3}}}, 4},
    {"Figure_L_240", {{{0, 0}, {1, 1}, {2, 1}, {2, 2}}}, 4},
    {"Figure_L_300", {{{0, 0}, {1, 0}, {2, -1}, {3, 0}}}, 4},
    {"Figure_Single", {{{0, 0}}}, 1},
}};

} // namespace

std::span<const Vec2Int> OstrelFigureHolder::Points(OstrelShape type)
{
    // The points suit an even-column anchor only; for an odd anchor take the second shape of
    // GetFigureShapes.
    return ShapePoints(kTable, type);
}

std::string_view OstrelFigureHolder::Name(OstrelShape type)
{
    return ShapeName(kTable, type);
}

std::vector<Shape> OstrelFigureHolder::GetFigureShapes(OstrelShape type)
{
    const auto points = Points(type);
    // Copied out of the constant table because the second shape starts from these points and then
    // changes them. An empty span gives two empty shapes.
    Shape even{"Shape_1", std::vector<Vec2Int>(points.begin(), points.end())};
    // From an odd column, a step into an even column lands half a cell higher, so the same
    // cell is one row lower in board coordinates.
    Shape odd{"Shape_2", even.m_points};
    // The test uses the offset from the anchor, not the board column, and holds for negative
    // offsets too, since -1 % 2 is -1. Figure_P_60 goes from {0,0} {1,1} {2,1} {2,0} to {0,0}
    // {1,0} {2,1} {2,0}: only the point at x = 1 drops. The anchor has x = 0 and so stays at
    // {0,0}.
    for (Vec2Int& p : odd.m_points)
        if (IsOddColumn(p.x))
            --p.y;
    // The even-column shape must come first, matching its name. It is moved only here, after its
    // points were copied into the odd one.
    return {std::move(even), std::move(odd)};
}

} // namespace bv
