#pragma once
// Dragging input (Korvid): the player picks the current or the hold figure up from its
// slot, the figure floats one unit above the finger with its ghost on the board, and a
// release over a free place makes the move. A quick tap, a drag onto the other slot or a
// swipe along the header switches with the hold zone.
#include "engine/Component.h"
#include "engine/Math.h"

namespace bv
{

class Figure;

class DragFigure : public Behaviour<DragFigure>
{
public:
    // Settings of the scene.
    int figureLayer = 0;            // physics layer mask of figures
    float m_swipeDistance = 80.0f;  // screen pixels
    float m_pickUpDelay = 0.2f;     // seconds before a picked figure follows the finger
    float m_tapTime = 0.1f;         // a release sooner than this is a tap
    float m_floatHeight = 1.0f;     // world units between finger and figure centre
    float m_switchDistance = 0.75f; // world units from the other slot that switch

    /// Screen pixels from the bottom above which a swipe switches figures.
    [[nodiscard]] float MinHeightForSwipe() const { return m_minHeightForSwipe; }
    /// The press point in world x and y.
    [[nodiscard]] Vec2 TouchPosition() const;

    /// Makes the move when the dragged figure's ghost lies on free cells.
    virtual void TryPurFigureOnGrid();

    void Start() override;
    void Update() override;
    void OnDisable() override;

protected:
    void PressBegan();
    void PressHeld();
    void ReleaseFigure();
    void PressEndedWithoutFigure();

    Vec2 m_startTouchPosition;
    double m_pressedTime = 0.0;
    float m_minHeightForSwipe = 0.0f;
};

} // namespace bv
