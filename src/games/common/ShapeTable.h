#pragma once
// A game's table of figure types with up to four blocks, indexed by the value of the game's
// shape enum: each type's member name and points.
#include "engine/Math.h"

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace bv
{

struct ShapeRow
{
    std::string_view name;
    std::array<Vec2Int, 4> points; // y grows upwards; the first point is the anchor
    int count;                     // points in use
};

/// The row of `type`, or null outside the table.
template <class Type, size_t N>
[[nodiscard]] constexpr const ShapeRow* FindShapeRow(const std::array<ShapeRow, N>& table,
                                                     Type type)
{
    const int index = static_cast<int>(type);
    if (index < 0 || index >= static_cast<int>(N))
        return nullptr;
    return &table[static_cast<size_t>(index)];
}

/// The points of `type` in their stored order (empty outside the table).
template <class Type, size_t N>
[[nodiscard]] std::span<const Vec2Int> ShapePoints(const std::array<ShapeRow, N>& table, Type type)
{
    const ShapeRow* row = FindShapeRow(table, type);
    if (!row)
        return {};
    return {row->points.data(), static_cast<size_t>(row->count)};
}

/// The member name of `type` ("" outside the table).
template <class Type, size_t N>
[[nodiscard]] std::string_view ShapeName(const std::array<ShapeRow, N>& table, Type type)
{
    const ShapeRow* row = FindShapeRow(table, type);
    return row ? row->name : std::string_view{};
}

} // namespace bv
