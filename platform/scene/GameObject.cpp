/*
 * Attaches components to an object and finds them again, leaving lifecycle callbacks to the scene.
 * Attach is the one way in: it links the component to its object and type, then registers it.
 * SetActive likewise changes a flag and lets the scene work out the effect on the tree.
 */
#include "platform/scene/GameObject.h"

#include "platform/scene/Scene.h"

namespace platform {

GameObject::GameObject(Scene* scene, std::string name) : scene_(scene) {
    SetName(std::move(name));
    // With a null scene, as CreateGameObject passes, the transform is not registered here; the
    // scene does that once it has stored the object.
    transform_ = static_cast<Transform*>(Attach(std::make_unique<Transform>(), &TypeOf<Transform>()));
}

GameObject::~GameObject() = default;

Component* GameObject::Attach(std::unique_ptr<Component> c, const TypeInfo* type) {
    Component* raw = c.get();
    // Owner and type must be set before Register, which reads both and may call Awake at once.
    raw->gameObject_ = this;
    raw->type_ = type;
    components_.push_back(std::move(c));
    if (scene_) scene_->Register(raw);
    return raw;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.create) return nullptr;
    return Attach(type.create(), &type);
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (const auto& c : components_)
        if (!c->destroyed_ && type.isInstance(c.get())) return c.get();
    return nullptr;
}

Component* GameObject::GetComponentInChildren(const TypeInfo& type, bool includeInactive) const {
    // An inactive or destroyed object ends the search for its whole subtree.
    if (destroyed_ || (!includeInactive && !activeInHierarchy_)) return nullptr;
    if (Component* c = GetComponent(type)) return c;
    for (Transform* child : transform_->children())
        if (Component* c = child->gameObject()->GetComponentInChildren(type, includeInactive)) return c;
    return nullptr;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    if (scene_) scene_->OnActiveChanged(*this);
}

namespace reflection_detail {

GameObject* OwnerObject(Object* o) {
    if (!o) return nullptr;
    if (auto* go = dynamic_cast<GameObject*>(o)) return go;
    if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject();
    return nullptr;
}

Component* FindComponentOn(GameObject* go, const TypeInfo& type) { return go ? go->GetComponent(type) : nullptr; }

}  // namespace reflection_detail

}  // namespace platform
