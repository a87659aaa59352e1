#pragma once
// Small conveniences on transforms used all over the game's scenes.
#include "engine/Math.h"
#include "engine/Transform.h"

namespace bv
{

struct TransformExtensions
{
    // Replace one coordinate of the world position, keeping the other two.
    static void SetX(Transform& transform, float x);
    static void SetY(Transform& transform, float y);
    static void SetZ(Transform& transform, float z);

    /// Destroys the object of every child (at the end of the frame).
    static Transform& ClearChilds(Transform& transform);

    /// World bounds of a box given in the transform's local space.
    [[nodiscard]] static Bounds TransformBounds(const Transform& transform, const Bounds& local);
    /// Local bounds of a box given in world space.
    [[nodiscard]] static Bounds InverseTransformBounds(const Transform& transform,
                                                       const Bounds& world);

    /// Alpha of every sprite renderer of the transform and its children, colours kept.
    static void SetAlpha(Transform& transform, float alpha);
};

} // namespace bv
