/*
 * Keeps the tree of transforms and converts between local and world placement. World values are
 * worked out by walking m_parent upwards, and world setters turn their argument into local values
 * through the parent. A transform sits in one sibling list, its parent's children or its scene's
 * roots, and SetParent moves it between them. For a RectTransform the local x and y are not
 * stored: they are derived from the anchors and the parent's rectangle, so position code goes
 * through localPosition() and SetLocalPosition().
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"

namespace engine {

void Transform::Reflect(TypeBuilder<Transform>& t) {
    ReflectTransform(t);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->m_parent)
        t = t->m_parent;
    return t;
}

// The walk starts at this transform, so it counts as its own child; SetParent relies on that to
// refuse itself as parent.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == ancestor) return true;
    return false;
}

// Goes down one name per round: "A/B" picks the first child A, then the first B below it. It does
// not go back to try a second A when the first has no B.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->m_children)
            if (c->gameObject()->name() == part) {
                next = c;
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // An empty path leaves cur at the start, which counts as not found.
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

Vector3 Transform::localPosition() const {
    if (IsRect()) return static_cast<const RectTransform*>(this)->DerivedLocalPosition();
    return m_localPosition;
}

void Transform::SetLocalPosition(Vector3 p) {
    if (IsRect())
        static_cast<RectTransform*>(this)->SetFromLocalPosition(p);
    else
        m_localPosition = p;
}

Affine2D Transform::localToWorld() const {
    Affine2D m = Affine2D::TRS(localPosition(), m_localRotation, m_localScale);
    // Each parent's matrix goes on the left, so a point passes through the nearest transform first
    // and the root last.
    for (const Transform* p = m_parent; p; p = p->m_parent)
        m = Affine2D::TRS(p->localPosition(), p->m_localRotation, p->m_localScale) * m;
    return m;
}

void Transform::SetPosition(Vector3 world) {
    SetLocalPosition(m_parent ? m_parent->InverseTransformPoint(world) : world);
}

float Transform::rotation() const {
    float r = 0;
    for (const Transform* t = this; t; t = t->m_parent)
        r += t->m_localRotation;
    return r;
}

// Under a parent turned by 30, a world rotation of 90 stores 60. Angles are not wrapped to 0..360.
void Transform::SetRotation(float degrees) {
    m_localRotation = degrees - (m_parent ? m_parent->rotation() : 0.f);
}

Vector3 Transform::lossyScale() const {
    Vector3 s = m_localScale;
    for (const Transform* p = m_parent; p; p = p->m_parent)
        s = Vector3::Scale(s, p->m_localScale);
    return s;
}

// Null for a transform with neither parent nor scene; the sibling index then reads as 0 and
// setting it does nothing.
std::vector<Transform*>* Transform::SiblingList() const {
    if (m_parent) return &m_parent->m_children;
    if (gameObject() && gameObject()->scene()) return &gameObject()->scene()->m_roots;
    return nullptr;
}

void Transform::SetWorldPlacement(Vector3 position, float rotation, Vector3 scale) {
    SetRotation(rotation);
    Vector3 ps = m_parent ? m_parent->lossyScale() : Vector3::One();
    // A zero parent scale cannot be undone; the local scale then keeps the world value.
    auto safeDiv = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
    // A world scale of 6 under a parent scale of 2 stores 3.
    m_localScale = {safeDiv(scale.x, ps.x), safeDiv(scale.y, ps.y), safeDiv(scale.z, ps.z)};
    SetPosition(position);
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = SiblingList();
    if (!list) return 0;
    auto it = std::find(list->begin(), list->end(), this);
    return it == list->end() ? 0 : int(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
    std::vector<Transform*>* list = SiblingList();
    if (!list) return;
    auto it = std::find(list->begin(), list->end(), this);
    if (it == list->end()) return;
    list->erase(it);
    // Clamped after the removal, so the index is the final place: moving A to 2 in A, B, C gives
    // B, C, A. Larger values, such as SetAsLastSibling passes, end up last.
    index = std::clamp(index, 0, int(list->size()));
    list->insert(list->begin() + index, this);
}

// Does not take the child out of its old list; the caller must do that first. An index out of
// range appends.
void Transform::AttachChild(Transform* child, int index) {
    child->m_parent = this;
    if (index < 0 || index > childCount()) index = childCount();
    m_children.insert(m_children.begin() + index, child);
}

void Transform::DetachChild(Transform* child) {
    std::erase(m_children, child);
    child->m_parent = nullptr;
}

bool Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == m_parent) return true;
    if (newParent && newParent->IsChildOf(this)) {
        Log::EngineF(LogLevel::Error, "transform", "cannot move \"{}\" under its own descendant \"{}\"",
                     gameObject()->Path(), newParent->gameObject()->Path());
        return false;
    }
    GameObject* go = gameObject();
    // World values and the active state depend on the old parents, so they are read before any
    // link changes.
    Vector3 worldPos = position();
    float worldRot = rotation();
    Vector3 worldScale = lossyScale();

    bool wasActive = go->activeInHierarchy();
    if (m_parent)
        m_parent->DetachChild(this);
    else if (go->scene())
        std::erase(go->scene()->m_roots, this);

    if (newParent) {
        newParent->AttachChild(this, -1);
        // A child belongs to its parent's scene, so the move may change scene. With a null parent
        // the object stays in its own scene and joins the roots at the end.
        if (newParent->gameObject()->scene() != go->scene())
            go->SetSceneRecursive(newParent->gameObject()->scene());
    } else if (go->scene()) {
        go->scene()->m_roots.push_back(this);
    }

    if (worldPositionStays) SetWorldPlacement(worldPos, worldRot, worldScale);
    // Comes last, when parent, scene and placement are settled, with the old active state for
    // comparison.
    go->OnParentChanged(wasActive);
    return true;
}

// ---------------------------------------------------------------------------------------

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
    ReflectTransform(t);
    t.Field("anchorMin", &RectTransform::anchorMin);
    t.Field("anchorMax", &RectTransform::anchorMax);
    t.Field("pivot", &RectTransform::pivot);
    t.Field("anchoredPosition", &RectTransform::anchoredPosition);
    t.Field("sizeDelta", &RectTransform::sizeDelta);
    t.Getter("rect", &RectTransform::rect);
}

// With rect() this recurses up through the rect parents. Below a plain transform the zero
// rectangle cancels the anchors: the size is sizeDelta and the position is anchoredPosition.
Rect RectTransform::parentRect() const {
    if (parent() && parent()->IsRect()) return static_cast<const RectTransform*>(parent())->rect();
    return {};
}

Rect RectTransform::rect() const {
    Rect pr = parentRect();
    // With anchors 0..1 in a parent 200 wide, a sizeDelta of -20 gives width 180; pivot 0.5 then
    // puts the left edge at -90.
    Vector2 size{pr.width * (anchorMax.x - anchorMin.x) + sizeDelta.x,
                 pr.height * (anchorMax.y - anchorMin.y) + sizeDelta.y};
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vector3 RectTransform::DerivedLocalPosition() const {
    Rect pr = parentRect();
    // The anchor reference point is the anchors' box interpolated at the pivot.
    float ax = anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x;
    float ay = anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y;
    // A parent rectangle from x -100, 200 wide, with both anchors at 0 and anchoredPosition 10
    // gives -100 + 0 + 10 = -90.
    return {pr.x + ax * pr.width + anchoredPosition.x, pr.y + ay * pr.height + anchoredPosition.y,
            m_localPosition.z};
}

void RectTransform::SetFromLocalPosition(Vector3 p) {
    Vector3 cur = DerivedLocalPosition();
    // anchoredPosition enters the derived position as a plain sum, so adding the difference lands
    // on p with anchors and pivot unchanged.
    anchoredPosition.x += p.x - cur.x;
    anchoredPosition.y += p.y - cur.y;
    m_localPosition.z = p.z;
}

// Solves the formula of rect() for sizeDelta: width 150 with anchors 0..1 in a parent 200 wide
// stores -50. An axis other than 0 means height.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Rect pr = parentRect();
    if (axis == 0)
        sizeDelta.x = size - pr.width * (anchorMax.x - anchorMin.x);
    else
        sizeDelta.y = size - pr.height * (anchorMax.y - anchorMin.y);
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    Rect r = rect();
    Affine2D m = localToWorld();
    out[0] = m.TransformPoint({r.x, r.y, 0});
    out[1] = m.TransformPoint({r.x, r.y + r.height, 0});
    out[2] = m.TransformPoint({r.x + r.width, r.y + r.height, 0});
    out[3] = m.TransformPoint({r.x + r.width, r.y, 0});
}

// The pivot is kept; with zero offsets the edges meet the parent's for any pivot, as long as this
// transform is neither rotated nor scaled.
void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {};
    sizeDelta = {};
}

} // namespace engine
