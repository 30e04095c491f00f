#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace platform {

template <class T>
class TypeBuilder;

// Position, rotation and scale relative to the parent; world values follow the parent chain.
class Transform : public Component {
public:
    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const { return localRotation_; }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vector3& p) {
        localPosition_ = p;
        Touched();
    }
    void SetLocalRotation(const Quaternion& q) {
        localRotation_ = q;
        Touched();
    }
    void SetLocalScale(const Vector3& s) {
        localScale_ = s;
        Touched();
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f)); }

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
    void Translate(const Vector3& d, bool worldSpace = false);
    void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
    void LookAt(const Vector3& target, const Vector3& up = Vector3::up());

    Transform* parent() const { return parent_; }
    // worldPositionStays keeps the world pose; SetParent(nullptr) detaches to the scene root.
    void SetParent(Transform* p, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_[static_cast<size_t>(i)]; }
    const std::vector<Transform*>& children() const { return children_; }
    // Finds a descendant by a slash-separated path of names ("Turret/Muzzle").
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    bool IsChildOf(const Transform* p) const;

    static void Reflect(TypeBuilder<Transform>& r);

    // The physics world watches the transforms its colliders hang from: a change of a watched
    // transform tells it which entry of its own changed, so it brings just those colliders in
    // line, and a ray cast sees every transform as it is at the moment of the cast.
    class Watcher {
    public:
        virtual void TransformChanged(int entry) = 0;
        virtual void TransformGone(int entry) = 0;

    protected:
        ~Watcher() = default;
    };
    void Watch(Watcher* watcher, int entry) {
        watcher_ = watcher;
        watchEntry_ = entry;
    }
    void Unwatch() {
        watcher_ = nullptr;
        watchEntry_ = -1;
    }
    Watcher* watcher() const { return watcher_; }
    int watchEntry() const { return watchEntry_; }
    ~Transform() override;

private:
    void Touched() {
        if (watcher_) watcher_->TransformChanged(watchEntry_);
    }
    // Reflected writes go through the setters, so a watched transform never changes unseen.
    void WriteLocalPosition(Vector3 p) { SetLocalPosition(p); }
    void WriteLocalRotation(Quaternion q) { SetLocalRotation(q); }
    void WriteLocalScale(Vector3 s) { SetLocalScale(s); }
    friend class GameObject;
    friend class Scene;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Watcher* watcher_ = nullptr;
    int watchEntry_ = -1;
    int rootSlot_ = -1;  // place among the scene's roots
};

}  // namespace platform
