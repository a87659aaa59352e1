#pragma once
// The square boards' tracing while a tutorial runs (TutorialTracing).
#include "core/DrawFigure.h"
#include "tutorials/TutorialTracing.h"

namespace bv
{

class DrawFigure_Tutorial : public TutorialTracing<DrawFigure_Tutorial, DrawFigure>
{
};

} // namespace bv
