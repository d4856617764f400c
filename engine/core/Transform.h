#pragma once
// Placement in the scene tree: parent, children in sibling order, local position, rotation
// about z (degrees) and scale, and the conversions between local and world space.
// World values are computed from the chain of parents on demand, so they are never stale.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;

class Transform : public Component {
public:
    Transform() = default;
    ~Transform() override = default;

    Transform* parent() const { return m_parent; }
    /// Re-parents; with `worldPositionStays` the world placement is kept (the local values
    /// change), otherwise the local values are kept. A null parent makes it a scene root.
    /// Refused (returns false) when `newParent` is this transform or one of its descendants.
    bool SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root();

    int childCount() const { return int(m_children.size()); }
    Transform* GetChild(int i) const { return i >= 0 && i < childCount() ? m_children[size_t(i)] : nullptr; }
    const std::vector<Transform*>& children() const { return m_children; }
    /// Child by name, or by a path of names "A/B/C" below this transform.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;

    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }

    // Local placement.
    Vector3 localPosition() const;
    void SetLocalPosition(Vector3 p);
    float localRotation() const { return m_localRotation; } // degrees about z
    void SetLocalRotation(float degrees) { m_localRotation = degrees; }
    Vector3 localScale() const { return m_localScale; }
    void SetLocalScale(Vector3 s) { m_localScale = s; }

    // World placement.
    Affine2D localToWorld() const;
    Affine2D worldToLocal() const { return localToWorld().Inverse(); }
    Vector3 position() const { return localToWorld().TransformPoint({0, 0, 0}); }
    void SetPosition(Vector3 world);
    float rotation() const; // degrees about z in world space
    void SetRotation(float degrees);
    /// World scale, exact without rotation and skew, an approximation with them.
    Vector3 lossyScale() const;

    Vector3 TransformPoint(Vector3 local) const { return localToWorld().TransformPoint(local); }
    Vector3 InverseTransformPoint(Vector3 world) const { return worldToLocal().TransformPoint(world); }
    Vector3 TransformVector(Vector3 local) const { return localToWorld().TransformVector(local); }
    Vector3 InverseTransformVector(Vector3 world) const { return worldToLocal().TransformVector(world); }
    void Translate(Vector3 delta) { SetLocalPosition(localPosition() + delta); }

    virtual bool IsRect() const { return false; }

    static void Reflect(TypeBuilder<Transform>& t);
    template <class Self> static void ReflectTransform(TypeBuilder<Self>& t);

    Ref<Transform> ParentRef() const { return Ref<Transform>(m_parent); }
    void SetParentRef(Ref<Transform> p) { SetParent(p.Get(), true); }

protected:
    Vector3 m_localPosition;
    float m_localRotation = 0;
    Vector3 m_localScale = Vector3::One();

private:
    friend class GameObject;
    friend class Engine;
    friend class SceneLoader;
    void AttachChild(Transform* child, int index);
    void DetachChild(Transform* child);
    /// Sets the local values so that the world placement becomes the given one.
    void SetWorldPlacement(Vector3 position, float rotation, Vector3 scale);
    /// The list this transform is a sibling in: its parent's children or its scene's roots.
    std::vector<Transform*>* SiblingList() const;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
};

template <class Self> void Transform::ReflectTransform(TypeBuilder<Self>& t) {
    Component::Reflect(t);
    t.Field("localPosition", &Transform::m_localPosition);
    t.Field("localRotation", &Transform::m_localRotation);
    t.Field("localScale", &Transform::m_localScale);
    t.Property("position", &Transform::position, &Transform::SetPosition, kState);
    t.Property("rotation", &Transform::rotation, &Transform::SetRotation, kState);
    t.Property("parent", &Transform::ParentRef, &Transform::SetParentRef, kState);
    t.Getter("childCount", &Transform::childCount);
    t.Getter("lossyScale", &Transform::lossyScale);
}

/// A transform for interface elements: a rectangle placed by anchors inside its parent's
/// rectangle. The local position is derived from the anchors, pivot and anchored position.
class RectTransform : public Transform {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};

    bool IsRect() const override { return true; }
    /// The rectangle in local space (relative to the pivot).
    Rect rect() const;
    /// The parent's rectangle, or a zero rectangle at the origin for a root.
    Rect parentRect() const;
    /// Size along an axis in parent units: set without moving the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    /// Corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 out[4]) const;
    /// Stretches to fill the parent (anchors 0..1, no offsets).
    void Stretch();

    Vector3 DerivedLocalPosition() const;
    void SetFromLocalPosition(Vector3 p);

    static void Reflect(TypeBuilder<RectTransform>& t);
};

} // namespace engine
