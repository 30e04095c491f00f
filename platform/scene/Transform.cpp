/*
 * Stores only local position, rotation and scale, and works out world values on demand by
 * recursing up the parent chain. World setters convert into the parent's space and write the local
 * fields, so moving a parent carries its children without touching them. Sibling order lives in
 * the parent's child list, or in the scene's root list for a transform without a parent, and
 * SetParent moves a transform between these lists.
 */
#include "platform/scene/Transform.h"

#include <algorithm>

#include "platform/content/Reflection.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace platform {

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

// Multiplies axis by axis and ignores rotation between levels, so skew from a rotated child under
// an unevenly scaled parent is not represented.
Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

namespace {
// An axis with zero scale yields 0 instead of infinity or NaN.
Vector3 SafeDivide(const Vector3& v, const Vector3& s) {
    return {s.x != 0 ? v.x / s.x : 0.0f, s.y != 0 ? v.y / s.y : 0.0f, s.z != 0 ? v.z / s.z : 0.0f};
}
}  // namespace

void Transform::SetPosition(const Vector3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Touched();
}

void Transform::SetRotation(const Quaternion& q) {
    localRotation_ = parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q;
    Touched();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return position() + rotation() * Vector3::Scale(lossyScale(), p);
}

// Undoes TransformPoint in reverse order: offset, rotation, then scale. Unrotated at x = 10 with
// scale 2, world x = 14 gives (14 - 10) / 2 = 2.
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return SafeDivide(Quaternion::Inverse(rotation()) * (p - position()), lossyScale());
}

void Transform::Translate(const Vector3& d, bool worldSpace) {
    SetPosition(position() + (worldSpace ? d : rotation() * d));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool worldSpace) {
    // Multiplying on the left turns about world axes, on the right about the transform's own.
    Quaternion q = Quaternion::Euler(eulerDegrees);
    if (worldSpace)
        SetRotation(q * rotation());
    else
        SetLocalRotation(localRotation_ * q);
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    Vector3 d = target - position();
    if (d.sqrMagnitude() > 0) SetRotation(Quaternion::LookRotation(d, up));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    // Refusing itself and its descendants keeps the hierarchy free of cycles, which the parent
    // walks need to end.
    if (p == parent_ || p == this || (p && p->IsChildOf(this))) return;
    // Read before parent_ changes, because these are computed through the old parent.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    Scene* scene = gameObject()->scene();
    if (parent_) {
        std::erase(parent_->children_, this);
    } else if (scene) {
        scene->DetachRoot(this);
    }
    parent_ = p;
    if (p)
        p->children_.push_back(this);
    else if (scene)
        scene->AttachRoot(this);
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        // World scale 6 under a parent of scale 2 becomes local scale 3.
        localScale_ = p ? SafeDivide(ws, p->lossyScale()) : ws;
    }
    Touched();
    if (scene) scene->OnActiveChanged(*gameObject());
}

// Takes the first live child with a matching name at each level and never backtracks to a later
// namesake. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (!c->gameObject()->destroyed() && c->gameObject()->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>& list = parent_ ? parent_->children_ : gameObject()->scene()->roots();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    std::erase(list, this);
    // Clamped after the removal: with three children, index 5 becomes 2, the last place.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(parent_ ? parent_->children_.size() : 0)); }

// A transform counts as a child of itself; null gives false.
bool Transform::IsChildOf(const Transform* p) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == p) return true;
    return false;
}

Transform::~Transform() {
    if (watcher_) watcher_->TransformGone(watchEntry_);
}

void Transform::Reflect(TypeBuilder<Transform>& r) {
    r.Field("localPosition", &Transform::localPosition_, &Transform::WriteLocalPosition)
        .Field("localRotation", &Transform::localRotation_, &Transform::WriteLocalRotation)
        .Field("localScale", &Transform::localScale_, &Transform::WriteLocalScale);
}

}  // namespace platform
