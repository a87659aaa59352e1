#pragma once
// A Lantoro figure: one fixed tetromino orientation from the Korvid shape table (or the
// single block), traced on the board. A press that starts on the figure in its slot
// switches it with the hold zone.
#include "core/Figure.h"
#include "games/korvid/KorvidFigureHolder.h"

namespace bv
{

class FigureLantoro : public Behaviour<FigureLantoro, Figure>
{
public:
    KorvidShape m_shapeType = KorvidShape::Figure_O_0;

    void LoadShapes() override { Shapes = KorvidFigureHolder::GetFigureShapes(m_shapeType); }
    /// Rests in its slot; a press that starts on the figure asks for the hold switch.
    void FigureLateUpdate() override;
};

} // namespace bv
