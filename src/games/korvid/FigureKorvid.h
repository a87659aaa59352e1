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
    /// While dragged: grows to full size and, where it fits, shows the ghost over it (the
    /// figure itself see-through) and lights the lines the drop would clear; else rests.
    void FigureLateUpdate() override;

private:
    void SetBlocksAlpha(float alpha);
};

} // namespace bv
