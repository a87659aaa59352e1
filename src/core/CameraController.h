#pragma once
// Fits the orthographic camera to the board: the board centre sits in the middle of the
// band left between the top and bottom paddings, and the whole board is visible.
#include "engine/Component.h"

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

    /// Moves and sizes the main camera; harmless without one.
    void CalculateCamera();

    void Awake() override { CalculateCamera(); }
};

} // namespace bv
