#pragma once
// The hexagon tracing while Ostrel's tutorial runs (TutorialTracing): the tutorial's cells
// are matched by their board coordinates, as Ostrel's own tracing matches them.
#include "games/ostrel/DrawFigureOstrel.h"
#include "tutorials/TutorialTracing.h"

namespace bv
{

class DrawFigureOstrel_Tutorial
    : public TutorialTracing<DrawFigureOstrel_Tutorial, DrawFigureOstrel>
{
};

} // namespace bv
