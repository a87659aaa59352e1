/*
 * Works out the world box that has to be visible and sets the main camera's size and position from
 * it. ContentBox starts with the board and widens the box by each active figure slot and its
 * panels. CalculateCamera takes the largest of four sizes, centres the board in its band and then
 * shifts the camera only where the box would be cut. The screen size of the last fit is
 * remembered, and LateUpdate compares against it to decide whether to fit again.
 */
#include "core/CameraController.h"

#include "core/FigureSpawner.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SpriteRenderer.h"

#include <algorithm>

namespace bv
{

namespace
{

/// The smallest box holding both.
Rect Union(const Rect& a, const Rect& b)
{
    const float left = std::min(a.x, b.x);
    const float bottom = std::min(a.y, b.y);
    const float right = std::max(a.x + a.width, b.x + b.width);
    const float top = std::max(a.y + a.height, b.y + b.height);
    return {left, bottom, right - left, top - bottom};
}

// Takes half extents: a slot reach of 1.5 gives a 3 by 3 square about the centre.
Rect Around(Vec2 centre, Vec2 half)
{
    return {centre.x - half.x, centre.y - half.y, 2.0f * half.x, 2.0f * half.y};
}

} // namespace

Rect CameraController::ContentBox() const
{
    // The board with the rim of its background; a hexagonal board's odd columns sit half a
    // cell lower.
    const float right = (m_gridColumns - 1) * m_xDeltaSize + 0.5f;
    const float top = (m_gridRows - 1) * m_yDeltaSize + 0.5f;
    const float bottom = m_yDeltaSize < 1.0f || m_xDeltaSize < 1.0f ? -1.0f : -0.5f;
    constexpr float kRim = 0.15f;
    // Ten by ten cells at distance 1 have right and top at 9.5 and bottom at -0.5, so the box
    // starts at -0.65 and is 10.3 wide and high, ending at 9.65.
    Rect box{-0.5f - kRim, bottom - kRim, right + 0.5f + 2.0f * kRim, top - bottom + 2.0f * kRim};

    const FigureSpawner* spawner = FigureSpawner::instance.Get();
    if (!spawner)
        return box;
    for (const Ref<GameObject>* zone :
         {&spawner->m_currentFigureZone, &spawner->m_nextFigureZone, &spawner->m_holdFigureZone})
    {
        const GameObject* object = zone->Get();
        if (!object || !object->ActiveInHierarchy())
            continue;
        const Vec2 centre = object->transform().Position().XY();
        box = Union(box, Around(centre, {m_slotReach, m_slotReach}));
        for (const Transform* child : object->transform().Children())
            if (const auto* panel = child->gameObject().GetComponent<SpriteRenderer>())
            {
                const Vec2 scale = child->LossyScale();
                const Vec2 size = panel->DrawSize();
                box = Union(box, Around(child->Position().XY(),
                                        {size.x * scale.x / 2.0f, size.y * scale.y / 2.0f}));
            }
    }
    return box;
}

void CameraController::CalculateCamera()
{
    Camera* camera = Camera::Main();
    const float h = static_cast<float>(Screen::Height());
    const float w = static_cast<float>(Screen::Width());
    if (!camera || h <= 0.0f || w <= 0.0f)
        return;
    // Stored only once a camera and a real screen are there, so a first fit given up for lack of a
    // camera is tried again by LateUpdate.
    m_fittedWidth = Screen::Width();
    m_fittedHeight = Screen::Height();

    // Size first: the world point under the target depends on it. The board's own fit,
    // then as far out as the slots need on this screen's shape.
    const Rect content = ContentBox();
    const float clear = std::max(0.0f, 1.0f - 2.0f * m_edgeMargin);
    const float byWidth = (m_xDeltaSize * m_gridColumns + m_sidePadding) * h / w / 2.0f;
    const float byHeight =
        m_yDeltaSize * m_gridRows / 2.0f + (m_bottomPadding + m_topPadding) * m_gridRows;
    const float byContentHeight = content.height / 2.0f / clear;
    const float byContentWidth = content.width * h / w / 2.0f / clear;
    // The largest size meets all four needs. With the default settings, no slots and a 1080 by
    // 1920 screen, byWidth is about 9.78, byHeight 9, byContentHeight 5.31 and byContentWidth
    // 9.44, so the width with its side padding decides.
    const float size = std::max({byWidth, byHeight, byContentHeight, byContentWidth});
    camera->orthographicSize = size;

    const Vec2 target{w / 2.0f,
                      m_bottomPadding * h + (h - m_topPadding * h - m_bottomPadding * h) / 2.0f};
    const Vec2 boardCenter{(m_gridColumns - 1) * m_xDeltaSize / 2.0f,
                           (m_gridRows - 1) * m_yDeltaSize / 2.0f};
    const Vec3 underTarget = camera->ScreenToWorldPoint(target);
    Transform& t = camera->transform();
    const Vec3 p = t.Position();
    // Moving an orthographic camera shifts the world point under the target by the same amount, so
    // adding the difference brings the board's centre there.
    Vec2 centre{p.x + boardCenter.x - underTarget.x, p.y + boardCenter.y - underTarget.y};

    // Moved only as far as keeps the content inside the screen's clear part (the size above
    // leaves room for all of it).
    const float halfHeight = size * clear;
    const float halfWidth = size * w / h * clear;
    const float contentTop = content.y + content.height;
    const float contentRight = content.x + content.width;
    // The lower bound keeps the content's top in view, the upper one its bottom. When the
    // content's height decided the size the two bounds meet, and rounding could put them in the
    // wrong order; std::max prevents that, since std::clamp needs low <= high.
    centre.y = std::clamp(centre.y, contentTop - halfHeight,
                          std::max(contentTop - halfHeight, content.y + halfHeight));
    centre.x = std::clamp(centre.x, contentRight - halfWidth,
                          std::max(contentRight - halfWidth, content.x + halfWidth));
    t.SetPosition({centre.x, centre.y, p.z});
}

void CameraController::LateUpdate()
{
    if (Screen::Width() != m_fittedWidth || Screen::Height() != m_fittedHeight)
        CalculateCamera();
}

} // namespace bv
