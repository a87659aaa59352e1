#pragma once
// The board as a bot reads it before choosing a move: which cells a figure cannot use.
#include "engine/Math.h"

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

namespace bv
{

class Figure;
class Grid;
struct Shape;

struct BotBoard
{
    int columns = 0;
    int rows = 0;
    std::vector<char> full; // [x * rows + y]: filled, or missing from the board

    [[nodiscard]] static BotBoard Read(const Grid& grid);

    [[nodiscard]] bool IsInside(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < columns && y < rows;
    }
    [[nodiscard]] bool IsInside(Vec2Int c) const { return IsInside(c.x, c.y); }
    [[nodiscard]] size_t Index(int x, int y) const { return static_cast<size_t>(x * rows + y); }
    [[nodiscard]] size_t Index(Vec2Int c) const { return Index(c.x, c.y); }
    [[nodiscard]] bool IsFull(int x, int y) const { return full[Index(x, y)] != 0; }
    /// Inside the board and not full.
    [[nodiscard]] bool IsFree(Vec2Int c) const { return IsInside(c) && !IsFull(c.x, c.y); }
    void Set(int x, int y, bool value) { full[Index(x, y)] = value ? 1 : 0; }
    void Set(Vec2Int c, bool value) { Set(c.x, c.y, value); }

    /// Every point put at `anchor` lands on a free cell; false for no points.
    [[nodiscard]] bool Fits(std::span<const Vec2Int> points, Vec2Int anchor) const;
};

/// Calls `visit(shape, anchor)` for every shape of the figure at every anchor where it fits,
/// column by column from the left, each column from the bottom.
void ForEachFit(const BotBoard& board, const Figure& figure,
                const std::function<void(const Shape& shape, Vec2Int anchor)>& visit);

} // namespace bv
