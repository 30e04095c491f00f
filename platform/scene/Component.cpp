/*
 * Gives components their shared behaviour by forwarding to the owning object and its scene.
 * Coroutines and delayed calls live in the scene's schedulers, so without a scene the stop, cancel
 * and invoke calls do nothing. SetEnabled keeps the scene's lists and the enable hooks in step.
 */
#include "platform/scene/Component.h"

#include "platform/content/Reflection.h"
#include "platform/runtime/Debug.h"
#include "platform/runtime/Time.h"
#include "platform/scene/CoroutineScheduler.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace platform {

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }
Scene* Component::scene() const { return gameObject_ ? gameObject_->scene() : nullptr; }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view t) const { return gameObject_->CompareTag(t); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

// The flag is stored even when no hook may run yet, for example before Awake or on an inactive
// object. enabledNotified_ pairs each OnEnable with one OnDisable.
void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (!gameObject_ || !gameObject_->activeInHierarchy() || !awoken_ || destroyed_) return;
    Scene* s = gameObject_->scene();
    if (value && !enabledNotified_) {
        // Set before the hook runs, so an OnEnable that disables its own component still gets its
        // OnDisable.
        enabledNotified_ = true;
        if (s) {
            s->EnlistAll(this);
            s->QueueStart(this);
        }
        OnEnable();
    } else if (!value && enabledNotified_) {
        enabledNotified_ = false;
        if (s) s->DelistAll(this);
        OnDisable();
    }
}

// Only the object must be active; a disabled component can still start one. A refusal returns an
// empty id.
CoroutineId Component::StartCoroutine(Coroutine routine) {
    Scene* s = scene();
    if (!s || !gameObject_->activeInHierarchy() || destroyed_) {
        Debug::LogWarning("a timed sequence cannot start on the inactive object " + gameObject_->name());
        return {};
    }
    return s->coroutines().Start(*this, std::move(routine));
}

void Component::StopCoroutine(CoroutineId id) {
    if (Scene* s = scene()) s->coroutines().Stop(id);
}

void Component::StopAllCoroutines() {
    if (Scene* s = scene()) s->coroutines().StopAll(*this);
}

void Component::Invoke(std::string_view method, float delay) {
    // The due time is absolute on the scaled clock: a delay of 2.5 at time 10 gives 12.5.
    if (Scene* s = scene()) s->invokes().Schedule(*this, std::string(method), Time::time() + delay);
}

void Component::CancelInvoke() {
    if (Scene* s = scene()) s->invokes().Cancel(*this);
}

void Component::CancelInvoke(std::string_view method) {
    if (Scene* s = scene()) s->invokes().Cancel(*this, method);
}

bool Component::IsInvoking(std::string_view method) const {
    Scene* s = scene();
    return s && s->invokes().Pending(*this, method);
}

void Component::Reflect(TypeBuilder<Component>& r) { r.Field("enabled", &Component::enabled_, &Component::SetEnabled); }

}  // namespace platform
