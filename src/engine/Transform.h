/*
 * Stores a scene object's placement only relative to its parent. No world position, scale or
 * rotation is held as a field, so a local setter has no cached value to refresh. The hierarchy is
 * linked by raw pointers in both directions, m_parent upwards and m_children downwards, and the
 * two have to agree. World reaches these links directly, as a friend, when it takes a destroyed
 * subtree apart.
 */
#pragma once
// Parent/child placement of a scene object: local position (x, y and depth z), scale and
// rotation about the depth axis. A Transform lives inside its GameObject.
#include "engine/Math.h"

#include <string>
#include <vector>

namespace bv
{

class GameObject;

class Transform
{
public:
    explicit Transform(GameObject& owner) : m_owner(&owner) {}
    // A copy would name the same parent without being listed among that parent's children.
    // CopyLocalFrom transfers the placement alone and leaves owner and links as they are.
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    [[nodiscard]] GameObject& gameObject() const { return *m_owner; }

    [[nodiscard]] Vec3 LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(Vec3 p) { m_localPosition = p; }
    [[nodiscard]] Vec2 LocalScale() const { return m_localScale; }
    void SetLocalScale(Vec2 s) { m_localScale = s; }
    void SetLocalScale(float s) { m_localScale = {s, s}; }
    /// Degrees, counter-clockwise.
    [[nodiscard]] float LocalRotation() const { return m_localRotation; }
    void SetLocalRotation(float degrees) { m_localRotation = degrees; }

    [[nodiscard]] Vec3 Position() const;
    void SetPosition(Vec3 world);
    [[nodiscard]] Vec2 LossyScale() const;
    [[nodiscard]] float Rotation() const;
    void SetRotation(float worldDegrees);

    [[nodiscard]] Vec3 TransformPoint(Vec3 local) const;
    [[nodiscard]] Vec3 InverseTransformPoint(Vec3 world) const;
    /// Direction (no translation) from local to world space, scale included.
    [[nodiscard]] Vec3 TransformVector(Vec3 local) const;
    [[nodiscard]] Vec3 InverseTransformVector(Vec3 world) const;

    [[nodiscard]] Transform* Parent() const { return m_parent; }
    /// Re-parents. With keepWorld the world placement stays as it was.
    void SetParent(Transform* parent, bool keepWorld = true);
    [[nodiscard]] const std::vector<Transform*>& Children() const { return m_children; }
    [[nodiscard]] int ChildCount() const { return static_cast<int>(m_children.size()); }
    // Uses at(), so an index past the end throws std::out_of_range; so does -1, which turns into a
    // huge unsigned value.
    [[nodiscard]] Transform* GetChild(int index) const { return m_children.at(index); }
    [[nodiscard]] Transform* Find(const std::string& childName) const;
    [[nodiscard]] Transform* Root();
    [[nodiscard]] int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling()
    {
        // The count includes this transform, so among three siblings the index passed is 3, one
        // past the last slot. A root passes 0.
        SetSiblingIndex(static_cast<int>(m_parent ? m_parent->m_children.size() : 0));
    }
    [[nodiscard]] bool IsChildOf(const Transform& other) const;

private:
    friend class GameObject;
    friend class World;
    void CopyLocalFrom(const Transform& o)
    {
        m_localPosition = o.m_localPosition;
        m_localScale = o.m_localScale;
        m_localRotation = o.m_localRotation;
    }

    GameObject* m_owner;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    Vec3 m_localPosition;
    Vec2 m_localScale{1.0f, 1.0f};
    float m_localRotation = 0.0f;
};

} // namespace bv
