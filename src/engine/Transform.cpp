/*
 * Places objects in a hierarchy, with rotation in the x/y plane only. Each transform stores
 * position, rotation and scale relative to its parent, and world values are worked out by walking
 * up the parents on every call, with nothing cached. Setters convert world values back to local
 * ones. Parent and child links are kept in step by SetParent.
 */
#include "engine/Transform.h"

#include "engine/GameObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bv
{

namespace
{
// Counter-clockwise with y up: (1, 0) turned by 90 degrees becomes (0, 1).
Vec2 Rotate(Vec2 v, float degrees)
{
    if (degrees == 0.0f)
        return v;
    const float r = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
} // namespace

Vec3 Transform::TransformPoint(Vec3 local) const
{
    // The order is scale, rotate, then move. With scale 2, rotation 90 and position (10, 0), local
    // (1, 0) becomes (2, 0), then (0, 2), then (10, 2). Depth is only added, never scaled.
    const Vec2 scaled{local.x * m_localScale.x, local.y * m_localScale.y};
    const Vec2 rotated = Rotate(scaled, m_localRotation);
    const Vec3 inParent{m_localPosition.x + rotated.x, m_localPosition.y + rotated.y,
                        m_localPosition.z + local.z};
    return m_parent ? m_parent->TransformPoint(inParent) : inParent;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const
{
    // Undoes TransformPoint in reverse: the outermost parent first, then this transform's move,
    // rotation and scale.
    const Vec3 inParent = m_parent ? m_parent->InverseTransformPoint(world) : world;
    const Vec2 offset{inParent.x - m_localPosition.x, inParent.y - m_localPosition.y};
    const Vec2 unrotated = Rotate(offset, -m_localRotation);
    // A zero scale cannot be undone; dividing by 1 instead keeps the result finite.
    const float sx = m_localScale.x != 0.0f ? m_localScale.x : 1.0f;
    const float sy = m_localScale.y != 0.0f ? m_localScale.y : 1.0f;
    return {unrotated.x / sx, unrotated.y / sy, inParent.z - m_localPosition.z};
}

Vec3 Transform::TransformVector(Vec3 local) const
{
    // Like TransformPoint but without the positions, as suits directions and offsets.
    const Vec2 scaled{local.x * m_localScale.x, local.y * m_localScale.y};
    const Vec2 rotated = Rotate(scaled, m_localRotation);
    const Vec3 inParent{rotated.x, rotated.y, local.z};
    return m_parent ? m_parent->TransformVector(inParent) : inParent;
}

Vec3 Transform::InverseTransformVector(Vec3 world) const
{
    const Vec3 inParent = m_parent ? m_parent->InverseTransformVector(world) : world;
    const Vec2 unrotated = Rotate(inParent.XY(), -m_localRotation);
    const float sx = m_localScale.x != 0.0f ? m_localScale.x : 1.0f;
    const float sy = m_localScale.y != 0.0f ? m_localScale.y : 1.0f;
    return {unrotated.x / sx, unrotated.y / sy, inParent.z};
}

Vec3 Transform::Position() const
{
    return m_parent ? m_parent->TransformPoint(m_localPosition) : m_localPosition;
}

void Transform::SetPosition(Vec3 world)
{
    m_localPosition = m_parent ? m_parent->InverseTransformPoint(world) : world;
}

Vec2 Transform::LossyScale() const
{
    // Multiplies the scales axis by axis and ignores rotation, so under a turned, unevenly scaled
    // parent it is only approximate.
    Vec2 s = m_localScale;
    for (const Transform* p = m_parent; p; p = p->m_parent)
        s = {s.x * p->m_localScale.x, s.y * p->m_localScale.y};
    return s;
}

float Transform::Rotation() const
{
    // A plain sum that is not wrapped: 350 under a parent at 20 gives 370.
    float r = m_localRotation;
    for (const Transform* p = m_parent; p; p = p->m_parent)
        r += p->m_localRotation;
    return r;
}

void Transform::SetRotation(float worldDegrees)
{
    m_localRotation = worldDegrees - (m_parent ? m_parent->Rotation() : 0.0f);
}

void Transform::SetParent(Transform* parent, bool keepWorld)
{
    if (parent == m_parent || parent == this)
        return;
    // World values must be read before the links change, as they depend on the old parent.
    const Vec3 world = Position();
    const float worldRotation = Rotation();
    const Vec2 worldScale = LossyScale();
    if (m_parent)
    {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    m_parent = parent;
    if (m_parent)
        m_parent->m_children.push_back(this);
    // The owner is told while the local values are still the old ones; keepWorld adjusts them
    // afterwards.
    m_owner->OnParentChanged();
    if (keepWorld)
    {
        SetPosition(world);
        SetRotation(worldRotation);
        const Vec2 parentScale = m_parent ? m_parent->LossyScale() : Vec2{1, 1};
        // World scale 2 under a parent of scale 4 gives local 0.5. A zero parent scale keeps the
        // world value rather than dividing by it.
        m_localScale = {parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                        parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y};
    }
}

Transform* Transform::Find(const std::string& childName) const
{
    // Looks at direct children only; the first of several with the same name wins.
    for (Transform* child : m_children)
        if (child->m_owner->Name() == childName)
            return child;
    return nullptr;
}

Transform* Transform::Root()
{
    Transform* t = this;
    while (t->m_parent)
        t = t->m_parent;
    return t;
}

int Transform::SiblingIndex() const
{
    if (!m_parent)
        return 0;
    const auto& siblings = m_parent->m_children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index)
{
    if (!m_parent)
        return;
    auto& siblings = m_parent->m_children;
    // Removed first, so the index counts the remaining siblings: moving A to 1 in A, B, C gives B,
    // A, C. Too large an index puts it last.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

bool Transform::IsChildOf(const Transform& other) const
{
    // The walk starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == &other)
            return true;
    return false;
}

} // namespace bv
