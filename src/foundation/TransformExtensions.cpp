/*
 * Edits transforms in place and maps axis-aligned boxes between local and world space. Both bounds
 * methods map the centre as a point and the extents as one vector per axis, which MappedExtents
 * adds up into a box that encloses the turned one.
 */
#include "foundation/TransformExtensions.h"

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"

#include <cmath>
#include <vector>

namespace bv
{

namespace
{
/// Box of `extents` along the three axes of a mapping, measured along the target's axes.
Vec3 MappedExtents(Vec3 x, Vec3 y, Vec3 z)
{
    // Absolute values keep opposite directions from cancelling out. Extents (2, 1, 0) turned 90
    // degrees about z arrive as (0, 2, 0) and (-1, 0, 0), which gives (1, 2, 0).
    return {std::fabs(x.x) + std::fabs(y.x) + std::fabs(z.x),
            std::fabs(x.y) + std::fabs(y.y) + std::fabs(z.y),
            std::fabs(x.z) + std::fabs(y.z) + std::fabs(z.z)};
}
} // namespace

void TransformExtensions::SetX(Transform& transform, float x)
{
    Vec3 p = transform.Position();
    p.x = x;
    transform.SetPosition(p);
}

void TransformExtensions::SetY(Transform& transform, float y)
{
    Vec3 p = transform.Position();
    p.y = y;
    transform.SetPosition(p);
}

void TransformExtensions::SetZ(Transform& transform, float z)
{
    Vec3 p = transform.Position();
    p.z = z;
    transform.SetPosition(p);
}

Transform& TransformExtensions::ClearChilds(Transform& transform)
{
    // Destroy works at the end of the frame, but copy the list anyway: it is the engine's.
    const std::vector<Transform*> children = transform.Children();
    for (Transform* child : children)
        Destroy(child->gameObject());
    return transform;
}

Bounds TransformExtensions::TransformBounds(const Transform& transform, const Bounds& local)
{
    Bounds world;
    world.center = transform.TransformPoint(local.center);
    world.extents = MappedExtents(transform.TransformVector({local.extents.x, 0, 0}),
                                  transform.TransformVector({0, local.extents.y, 0}),
                                  transform.TransformVector({0, 0, local.extents.z}));
    return world;
}

// Does not exactly undo TransformBounds under rotation, since each pass encloses the last box: at
// 45 degrees about z, extents (1, 1, 0) become about (1.41, 1.41, 0) and come back as (2, 2, 0).
Bounds TransformExtensions::InverseTransformBounds(const Transform& transform, const Bounds& world)
{
    Bounds local;
    local.center = transform.InverseTransformPoint(world.center);
    local.extents = MappedExtents(transform.InverseTransformVector({world.extents.x, 0, 0}),
                                  transform.InverseTransformVector({0, world.extents.y, 0}),
                                  transform.InverseTransformVector({0, 0, world.extents.z}));
    return local;
}

void TransformExtensions::SetAlpha(Transform& transform, float alpha)
{
    // Each renderer found gets the same alpha, so differences between them are lost.
    for (SpriteRenderer* renderer :
         transform.gameObject().GetComponentsInChildren<SpriteRenderer>(true))
        renderer->SetAlpha(alpha);
}

} // namespace bv
