#pragma once
// Dragging while a tutorial runs: a figure lands only when every block of its ghost is on a
// cell the tutorial asks for, and a landing tells the tutorial to go on. With no tutorial
// running it drops as its base does.
#include "core/DragFigure.h"

namespace bv
{

class DragFigure_Tutorial : public Behaviour<DragFigure_Tutorial, DragFigure>
{
public:
    void TryPurFigureOnGrid() override;
};

} // namespace bv
