/*
 * Serves the pentomino orientations from one flat constant table in which a shape's rows form an
 * unbroken run. A lookup finds that run by scanning, and its length is the orientation count, so
 * adding a row needs no separate counter. The single block has no rows there and is answered from
 * its own one-point array. Range checks are gathered in OrientationCount, which Points and
 * GetFigureShapes rely on to turn an unknown shape into an empty result.
 */
#include "games/zibba/ZibbaFigureHolder.h"

#include <array>
#include <string>

namespace bv
{

namespace
{

using Points5 = std::array<Vec2Int, 5>;

// One table row: a single orientation of a shape. A shape with several orientations repeats its
// value over neighbouring rows.
struct Orientation
{
    ZibbaShape shape;
    // Exactly five points, anchor included, which is why the one-cell block cannot be a row of
    // this table.
    Points5 points;
};

// y grows upwards; the first point of each orientation is the anchor. Rows of one member
// stay together and in order: the order is the order in which places are searched.
constexpr Orientation kTable[] = {
    {ZibbaShape::Figure_F, {{{0, 0}, {0, 1}, {-1, 1}, {0, 2}, {1, 2}}}},
    {ZibbaShape::Figure_F, {{{0, 0}, {1, 0}, {1, 1}, {2, 0}, {2, -1}}}},
    {ZibbaShape::Figure_F, {{{0, 0}, {1, 0}, {1, 1}, {2, 1}, {1, 2}}}},
    {ZibbaShape::Figure_F, {{{0, 0}, {0, -1}, {1, -1}, {1, -2}, {2, -1}}}},
    {ZibbaShape::Figure_F, {{{0, 0}, {1, 0}, {1, -1}, {2, -1}, {1, -2}}}},
    {ZibbaShape::Figure_F, {{{0, 0}, {1, 0}, {1, -1}, {2, 0}, {2, 1}}}},
    {ZibbaShape::Figure_F, {{{0, 0}, {-1, 0}, {-1, 1}, {-2, 1}, {-1, 2}}}},
    {ZibbaShape::Figure_F, {{{0, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 1}}}},

    {ZibbaShape::Figure_I, {{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}}},
    {ZibbaShape::Figure_I, {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}}},

    {ZibbaShape::Figure_L, {{{0, 0}, {-1, 0}, {-1, 1}, {-1, 2}, {-1, 3}}}},
    {ZibbaShape::Figure_L, {{{0, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}}}},
    {ZibbaShape::Figure_L, {{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {-1, 3}}}},
    {ZibbaShape::Figure_L, {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}}}},
    {ZibbaShape::Figure_L, {{{0, 0}, {1, 0}, {1, 1}, {1, 2}, {1, 3}}}},
    {ZibbaShape::Figure_L, {{{0, 0}, {0, -1}, {1, -1}, {2, -1}, {3, -1}}}},
    {ZibbaShape::Figure_L, {{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}}}},
    {ZibbaShape::Figure_L, {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, -1}}}},

    {ZibbaShape::Figure_N, {{{0, 0}, {0, 1}, {0, 2}, {1, 2}, {1, 3}}}},
    {ZibbaShape::Figure_N, {{{0, 0}, {1, 0}, {2, 0}, {2, -1}, {3, -1}}}},
    {ZibbaShape::Figure_N, {{{0, 0}, {0, 1}, {1, 1}, {1, 2}, {1, 3}}}},
    {ZibbaShape::Figure_N, {{{0, 0}, {1, 0}, {1, -1}, {2, -1}, {3, -1}}}},
    {ZibbaShape::Figure_N, {{{0, 0}, {0, 1}, {0, 2}, {-1, 2}, {-1, 3}}}},
    {ZibbaShape::Figure_N, {{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {3, 1}}}},
    {ZibbaShape::Figure_N, {{{0, 0}, {0, 1}, {-1, 1}, {-1, 2}, {-1, 3}}}},
    {ZibbaShape::Figure_N, {{{0, 0}, {1, 0}, {1, 1}, {2, 1}, {3, 1}}}},

    {ZibbaShape::Figure_P, {{{0, 0}, {0, 1}, {0, 2}, {1, 2}, {1, 1}}}},
    {ZibbaShape::Figure_P, {{{0, 0}, {1, 0}, {2, 0}, {2, -1}, {1, -1}}}},
    {ZibbaShape::Figure_P, {{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {1, 2}}}},
    {ZibbaShape::Figure_P, {{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}}}},
    {ZibbaShape::Figure_P, {{{0, 0}, {0, 1}, {0, 2}, {-1, 2}, {-1, 1}}}},
    {ZibbaShape::Figure_P, {{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}}}},
    {ZibbaShape::Figure_P, {{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}}}},
    {ZibbaShape::Figure_P, {{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 1}}}},

    {ZibbaShape::Figure_T, {{{0, 0}, {0, 1}, {0, 2}, {-1, 2}, {1, 2}}}},
    {ZibbaShape::Figure_T, {{{0, 0}, {0, 1}, {0, 2}, {-1, 1}, {-2, 1}}}},
    {ZibbaShape::Figure_T, {{{0, 0}, {1, 0}, {2, 0}, {1, 1}, {1, 2}}}},
    {ZibbaShape::Figure_T, {{{0, 0}, {0, 1}, {0, 2}, {1, 1}, {2, 1}}}},

    {ZibbaShape::Figure_U, {{{0, 0}, {0, 1}, {1, 0}, {2, 0}, {2, 1}}}},
    {ZibbaShape::Figure_U, {{{0, 0}, {0, 1}, {0, 2}, {1, 2}, {1, 0}}}},
    {ZibbaShape::Figure_U, {{{0, 0}, {0, 1}, {1, 1}, {2, 1}, {2, 0}}}},
    {ZibbaShape::Figure_U, {{{0, 0}, {1, 0}, {1, 1}, {1, 2}, {0, 2}}}},

    {ZibbaShape::Figure_V, {{{0, 0}, {-1, 0}, {-2, 0}, {-2, 1}, {-2, 2}}}},
    {ZibbaShape::Figure_V, {{{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}}}},
    {ZibbaShape::Figure_V, {{{0, 0}, {0, 1}, {0, 2}, {-1, 2}, {-2, 2}}}},
    {ZibbaShape::Figure_V, {{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}}},

    {ZibbaShape::Figure_W, {{{0, 0}, {-1, 0}, {-1, 1}, {-2, 1}, {-2, 2}}}},
    {ZibbaShape::Figure_W, {{{0, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 2}}}},
    {ZibbaShape::Figure_W, {{{0, 0}, {0, 1}, {-1, 1}, {-1, 2}, {-2, 2}}}},
    {ZibbaShape::Figure_W, {{{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}}}},

    {ZibbaShape::Figure_X, {{{0, 0}, {0, 1}, {-1, 1}, {1, 1}, {0, 2}}}},

    {ZibbaShape::Figure_Y, {{{0, 0}, {0, 1}, {0, 2}, {-1, 2}, {0, 3}}}},
    {ZibbaShape::Figure_Y, {{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {3, 0}}}},
    {ZibbaShape::Figure_Y, {{{0, 0}, {0, 1}, {1, 1}, {0, 2}, {0, 3}}}},
    {ZibbaShape::Figure_Y, {{{0, 0}, {1, 0}, {1, -1}, {2, 0}, {3, 0}}}},
    {ZibbaShape::Figure_Y, {{{0, 0}, {0, 1}, {0, 2}, {1, 2}, {0, 3}}}},
    {ZibbaShape::Figure_Y, {{{0, 0}, {1, 0}, {2, 0}, {2, -1}, {3, 0}}}},
    {ZibbaShape::Figure_Y, {{{0, 0}, {0, 1}, {-1, 1}, {0, 2}, {0, 3}}}},
    {ZibbaShape::Figure_Y, {{{0, 0}, {1, 0}, {1, 1}, {2, 0}, {3, 0}}}},

    {ZibbaShape::Figure_Z, {{{0, 0}, {-1, 0}, {-1, 1}, {-1, 2}, {-2, 2}}}},
    {ZibbaShape::Figure_Z, {{{0, 0}, {0, 1}, {1, 1}, {2, 1}, {2, 2}}}},
    {ZibbaShape::Figure_Z, {{{0, 0}, {1, 0}, {1, 1}, {1, 2}, {2, 2}}}},
    {ZibbaShape::Figure_Z, {{{0, 0}, {0, 1}, {-1, 1}, {-2, 1}, {-2, 2}}}},
};

// Kept at namespace scope so that the span returned by Points stays valid after the call.
constexpr Vec2Int kSingleBlock[] = {{0, 0}};

// Indexed by the numeric value of ZibbaShape, so the names must keep the order of the enum. A
// missing name would still compile and leave an empty entry at the end.
constexpr std::string_view kNames[kZibbaShapeCount] = {
    "Figure_F", "Figure_I", "Figure_L", "Figure_N", "Figure_P", "Figure_T",          "Figure_U",
    "Figure_V", "Figure_W", "Figure_X", "Figure_Y", "Figure_Z", "Figure_SingleBlock"};

// An enum class can hold any int through a cast, so both ends are checked before the value is used
// as an index.
bool IsInTable(ZibbaShape shape)
{
    const int index = static_cast<int>(shape);
    return index >= 0 && index < kZibbaShapeCount;
}

/// The table rows of one member, in order.
std::span<const Orientation> RowsOf(ZibbaShape shape)
{
    const Orientation* begin = std::begin(kTable);
    const Orientation* end = std::end(kTable);
    // Skips to the first row of the shape. For Figure_I that is index 8, after the eight rows of
    // Figure_F. A shape without rows leaves begin at the end of the table, and the result is an
    // empty span.
    while (begin != end && begin->shape != shape)
        ++begin;
    const Orientation* last = begin;
    // Stops at the first row of another shape, so a row placed apart from its group would never be
    // found. For Figure_I the scan ends at index 10, giving two rows.
    while (last != end && last->shape == shape)
        ++last;
    return {begin, static_cast<size_t>(last - begin)};
}

} // namespace

int ZibbaFigureHolder::OrientationCount(ZibbaShape shape)
{
    if (!IsInTable(shape))
        return 0;
    // Must be answered before the table is searched: the single block has no rows there, and
    // RowsOf would make its count 0.
    if (shape == ZibbaShape::Figure_SingleBlock)
        return 1;
    return static_cast<int>(RowsOf(shape).size());
}

std::span<const Vec2Int> ZibbaFigureHolder::Points(ZibbaShape shape, int orientation)
{
    // This also rejects shapes outside the table: their count is 0, so no orientation is below it.
    // Figure_X lists one orientation, so 0 is accepted and 1 gives an empty span.
    if (orientation < 0 || orientation >= OrientationCount(shape))
        return {};
    if (shape == ZibbaShape::Figure_SingleBlock)
        return kSingleBlock;
    // The span from RowsOf is a temporary, but the points it refers to live in the constant table,
    // so the returned view outlasts it.
    return RowsOf(shape)[static_cast<size_t>(orientation)].points;
}

std::string_view ZibbaFigureHolder::Name(ZibbaShape shape)
{
    // The range check decides whether the array is indexed at all; an unknown shape gets an empty
    // view.
    return IsInTable(shape) ? kNames[static_cast<int>(shape)] : std::string_view{};
}

std::vector<Shape> ZibbaFigureHolder::GetFigureShapes(ZibbaShape shape)
{
    std::vector<Shape> shapes;
    // Zero for an unknown shape, which skips the loop and returns an empty list.
    const int count = OrientationCount(shape);
    shapes.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        const auto points = Points(shape, i);
        // Names count from 1 while orientations count from 0: Figure_I yields "Shape_1" for its
        // vertical row and "Shape_2" for its horizontal one. The points are copied, so each Shape
        // owns its own list.
        shapes.push_back(Shape{"Shape_" + std::to_string(i + 1),
                               std::vector<Vec2Int>(points.begin(), points.end())});
    }
    return shapes;
}

} // namespace bv
