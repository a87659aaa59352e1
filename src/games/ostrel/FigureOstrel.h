#pragma once
// An Ostrel figure: one tetrahex orientation (or the single cell), traced on the board. It
// has two shapes for the two column parities. A tap on the figure in its slot switches it
// with the hold zone.
#include "core/Figure.h"
#include "games/ostrel/OstrelFigureHolder.h"

namespace bv
{

class FigureOstrel : public Behaviour<FigureOstrel, Figure>
{
public:
    OstrelShape m_shapeType = OstrelShape::Figure_Single;

    void LoadShapes() override { Shapes = OstrelFigureHolder::GetFigureShapes(m_shapeType); }
    /// Rests in its slot; a press that starts on the figure asks for the hold switch.
    void FigureLateUpdate() override;
    /// The first fit scanning rows first (bottom up, left to right in a row), read with the
    /// shape for the anchor column's parity; empty when the figure fits nowhere.
    const std::vector<Vec2>& GetAvaliablePlaceOnGrid() override;

    /// The shape to read from an anchor in column x.
    [[nodiscard]] const Shape* ShapeForColumn(int x) const;
};

} // namespace bv
