#pragma once
// Tracing on the hexagonal board. A traced cell is matched by its board coordinates (world
// positions are shifted in odd columns), and each placement is read with the shape for its
// anchor column's parity.
#include "core/DrawFigure.h"

namespace bv
{

class DrawFigureOstrel : public Behaviour<DrawFigureOstrel, DrawFigure>
{
public:
    /// `position` is the newest traced cell's board coordinates. True when every traced
    /// cell lies within one placement of the current figure that covers that cell.
    [[nodiscard]] bool CheckDrawedFigure(Vec2 position) override;

protected:
    /// A cell counts by its board coordinates; one not placed on the board is not traced.
    [[nodiscard]] std::optional<Vec2> TracedPosition(const GridCell& cell) const override;
};

} // namespace bv
