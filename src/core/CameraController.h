#pragma once
// Fits the orthographic camera to the board: the board centre sits in the middle of the
// band left between the top and bottom paddings, and the whole board is visible. Whatever
// the window's shape (tall portrait to wide landscape) the figure slots with their panels
// stay on screen too: where the band would cut them the camera zooms out and moves just
// enough. It fits again whenever the screen changes size.
#include "engine/Component.h"
#include "engine/Math.h"

namespace bv
{

class CameraController : public Behaviour<CameraController>
{
public:
    // Settings of the scene.
    float m_topPadding = 0.2f;    // share of the screen height kept free at the top
    float m_bottomPadding = 0.2f; // share of the screen height kept free at the bottom
    float m_sidePadding = 1.0f;   // world units added to the board width
    int m_gridRows = 10;
    int m_gridColumns = 10;
    float m_xDeltaSize = 1.0f; // world distance between neighbouring cell centres
    float m_yDeltaSize = 1.0f;
    /// Share of the screen kept clear between the slots and the screen's edges.
    float m_edgeMargin = 0.015f;
    /// World units around a slot's centre that its resting figure may cover (a slot without
    /// a panel of its own).
    float m_slotReach = 1.5f;

    /// Moves and sizes the main camera; harmless without one.
    void CalculateCamera();
    /// The world box that must be seen: the board, and the loaded scene's figure slots with
    /// their panels.
    [[nodiscard]] Rect ContentBox() const;

    void Awake() override { CalculateCamera(); }
    /// Fits again after the screen changed size (a resized window).
    void LateUpdate() override;

private:
    int m_fittedWidth = 0;
    int m_fittedHeight = 0;
};

} // namespace bv
