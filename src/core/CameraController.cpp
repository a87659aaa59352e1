#include "core/CameraController.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"

#include <algorithm>

namespace bv
{

void CameraController::CalculateCamera()
{
    Camera* camera = Camera::Main();
    const float h = static_cast<float>(Screen::Height());
    const float w = static_cast<float>(Screen::Width());
    if (!camera || h <= 0.0f || w <= 0.0f)
        return;

    // Size first: the world point under the target depends on it.
    const float byWidth = (m_xDeltaSize * m_gridColumns + m_sidePadding) * h / w / 2.0f;
    const float byHeight =
        m_yDeltaSize * m_gridRows / 2.0f + (m_bottomPadding + m_topPadding) * m_gridRows;
    camera->orthographicSize = std::max(byWidth, byHeight);

    const Vec2 target{w / 2.0f,
                      m_bottomPadding * h + (h - m_topPadding * h - m_bottomPadding * h) / 2.0f};
    const Vec2 boardCenter{(m_gridColumns - 1) * m_xDeltaSize / 2.0f,
                           (m_gridRows - 1) * m_yDeltaSize / 2.0f};
    const Vec3 underTarget = camera->ScreenToWorldPoint(target);
    Transform& t = camera->transform();
    const Vec3 p = t.Position();
    t.SetPosition({p.x + boardCenter.x - underTarget.x, p.y + boardCenter.y - underTarget.y, p.z});
}

} // namespace bv
