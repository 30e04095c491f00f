/*
 * Holds a scene node with its flags and components, and answers typed searches on it and its
 * relatives. Components are owned here, while children are reached through the transform, so tree
 * walks go from transform to object and on. Destroyed components stay in the list until the end of
 * the frame, and the searches pass over them. The template bodies come after the class because
 * they need the full Transform type.
 */
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/Reflection.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace platform {

// A declaration is enough for the class body; the full header is included further down, ahead of
// the templates that use it.
class Transform;
class Scene;
struct TypeInfo;

// A node of the scene: a name, a tag, a layer, an active flag, a transform and components.
class GameObject : public Object {
public:
    ~GameObject() override;

    // Set by the constructor, and removing the transform alone is turned into destroying the
    // object, so callers need no null test.
    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int l) { layer_ = l; }

    // The object's own switch. A child with activeSelf true under an inactive parent still has
    // activeInHierarchy false.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activates or deactivates the object and, through it, its descendants.
    void SetActive(bool value);
    // True from the call to Destroy on, although the object itself lives until the end of the
    // frame.
    bool destroyed() const { return destroyed_; }

    // The first live match in the order of adding, or null.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Self first, then descendants depth first; active objects only unless asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // The search begins at the object itself and does not look at active flags.
    template <class T>
    T* GetComponentInParent() const;

    Component* GetComponent(const TypeInfo& type) const;
    Component* GetComponentInChildren(const TypeInfo& type, bool includeInactive = false) const;

    // Adds a component; on an active object it is awoken and enabled at once.
    template <class T>
    T* AddComponent();
    // Returns null when the type has no create function.
    Component* AddComponent(const TypeInfo& type);

    // May include components already marked as destroyed, so callers that care must test for it.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Walks the object and its descendants depth first.
    template <class F>
    void ForEachInTree(F&& f);

private:
    friend class Scene;
    friend class Transform;
    // Private, so objects come from the scene, which also stores and registers them.
    GameObject(Scene* scene, std::string name);
    Component* Attach(std::unique_ptr<Component> c, const TypeInfo* type);

    Scene* scene_ = nullptr;
    // Points into components_, which owns the transform like any other component.
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    // Kept up to date by the scene, not computed on reading; false until CreateGameObject has
    // placed the object.
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    size_t storeIndex_ = 0;  // place in the scene's object store
};

}  // namespace platform

#include "platform/scene/Transform.h"

namespace platform {

template <class T>
T* GameObject::GetComponent() const {
    // dynamic_cast lets T be a base class of the component as well as its exact type.
    for (const auto& c : components_)
        if (!c->destroyed_)
            if (T* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (!c->destroyed_)
            if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class F>
void GameObject::ForEachInTree(F&& f) {
    // The same callable is passed down as an lvalue, so state it keeps lasts for the whole walk.
    // It must not add or remove children, because the loop iterates the live list.
    f(*this);
    for (Transform* child : transform_->children()) child->gameObject()->ForEachInTree(f);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (destroyed_ || (!includeInactive && !activeInHierarchy_)) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
        if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    // The cast is needed because ForEachInTree is not const; the callback only reads the objects.
    const_cast<GameObject*>(this)->ForEachInTree([&](GameObject& go) {
        // Skips this object alone. The walk goes on below it, where each descendant is judged by
        // its own flags.
        if (go.destroyed_ || (!includeInactive && !go.activeInHierarchy_)) return;
        for (T* t : go.GetComponents<T>()) out.push_back(t);
    });
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* GameObject::AddComponent() {
    return static_cast<T*>(Attach(std::unique_ptr<Component>(new T()), &TypeOf<T>()));
}

// These forward to the owning object, so they work only after Attach has set gameObject_, not in a
// component's constructor.
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

}  // namespace platform
