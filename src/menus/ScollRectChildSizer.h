#pragma once
// Scales the rows of a vertical scroll view by their distance from the view's position: the
// row the view stands on is the largest, rows m_scaleDistance positions away or more are the
// smallest (the games tab's cards).
#include "engine/Component.h"

namespace bv
{

class ScollRectChildSizer : public Behaviour<ScollRectChildSizer>
{
public:
    float m_minElementScale = 0.85f;
    float m_maxElementScale = 1.0f;
    float m_scaleDistance = 1.0f; // in rows

    /// Rescales the content's children for the view's position now.
    void ChangeContentChildsScale();
};

} // namespace bv
