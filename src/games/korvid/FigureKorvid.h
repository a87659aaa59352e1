#pragma once
// A Korvid figure: one fixed orientation from the shape table, dragged from its slot.
#include "core/Figure.h"
#include "games/korvid/KorvidFigureHolder.h"

namespace bv
{

class FigureKorvid : public Behaviour<FigureKorvid, Figure>
{
public:
    KorvidShape m_shapeType = KorvidShape::Figure_O_0;

    void LoadShapes() override { Shapes = KorvidFigureHolder::GetFigureShapes(m_shapeType); }
    void Start() override;
    /// While dragged: grows to full size and shows the ghost where it fits; else rests.
    void FigureLateUpdate() override;
};

} // namespace bv
