#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Coroutine.h"
#include "platform/scene/Object.h"

namespace platform {

template <class T>
class TypeBuilder;

class GameObject;
class Transform;
class Scene;
class Collider;
struct Collision;
struct TypeInfo;

// A behaviour attached to a game object. The frame loop calls the hooks a type overrides.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    Scene* scene() const;
    const TypeInfo* typeInfo() const { return type_; }

    bool enabled() const { return enabled_; }
    // Calls OnEnable/OnDisable when the object is active and the flag changes.
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }
    bool destroyed() const { return destroyed_; }
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    T* FindObjectOfType() const;

    // Timed sequences, owned by this component.
    CoroutineId StartCoroutine(Coroutine routine);
    void StopCoroutine(CoroutineId id);
    void StopAllCoroutines();
    // Scheduled steps: call a bound method by name after a delay in scaled seconds.
    void Invoke(std::string_view method, float delay);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(Collision&) {}

    static void Reflect(TypeBuilder<Component>& r);

private:
    friend class GameObject;
    friend class Scene;
    friend class CoroutineScheduler;
    friend class InvokeScheduler;
    friend bool RunsBefore(const Component*, const Component*);
    GameObject* gameObject_ = nullptr;
    const TypeInfo* type_ = nullptr;
    uint64_t sequence_ = 0;  // creation order, ties within an execution order
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool enabledNotified_ = false;  // OnEnable delivered, OnDisable owed
    bool queuedForStart_ = false;
    bool listed_ = false;  // seen by the per-frame lists; enabling it lists it from then on
    // Where the scene keeps it, so leaving a list costs the same however long the list is.
    int runSlot_[3] = {-1, -1, -1};  // fixed, update, late
    int pendingSlot_ = -1, startSlot_ = -1;
    // Pending scheduled steps and timed sequences, so a component with none is dropped without
    // looking through the scene's schedules.
    int scheduled_ = 0;
};

}  // namespace platform
