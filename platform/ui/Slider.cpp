/*
 * Keeps a constrained value in step with the pointer and with the fill and handle widgets. A press
 * or drag becomes a fraction of the slider's screen rectangle, then a value, which SetValue
 * stores, shows and reports, first to the bindings and then to the code listeners. The widgets are
 * moved purely through their anchors, so their parents' rectangles decide the final pixels.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace platform {

float Slider::Constrain(float v) const {
    // Accepts a range given backwards, so the clamp always gets its limits in order.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    return Mathf::Approximately(minValue, maxValue) ? 0.0f : Mathf::InverseLerp(minValue, maxValue, value());
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Constrain(v);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    float next = Constrain(v);
    // Compares constrained values, so dragging on past an end, or within one whole-number step,
    // reports nothing.
    if (next == value()) return;
    SetValueWithoutNotify(next);
    InvokeAll(onValueChanged, ScriptValue(value()), "Slider on " + ObjectPath(gameObject()));
    // Iterates over a copy because a listener may call AddListener, which could reallocate the
    // vector during the loop.
    auto listeners = listeners_;
    for (auto& f : listeners) f(value());
}

// The fill stretches from the start edge to the value; the handle sits at the value.
void Slider::UpdateVisuals() {
    float t = normalizedValue();
    bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    auto set = [vertical](Vector2& v, float value) { (vertical ? v.y : v.x) = value; };
    // At 0.25 a forward fill spans 0 to 0.25 and a reversed one 0.75 to 1; only the anchors on the
    // slider's axis are touched.
    if (RectTransform* fill = fillRect.get()) {
        set(fill->anchorMin, reverse ? 1.0f - t : 0.0f);
        set(fill->anchorMax, reverse ? 1.0f : t);
    }
    if (RectTransform* handle = handleRect.get()) {
        set(handle->anchorMin, reverse ? 1.0f - t : t);
        set(handle->anchorMax, reverse ? 1.0f - t : t);
    }
}

void Slider::FollowPointer(Vector2 position) {
    const RectTransform* rt = gameObject()->GetComponent<RectTransform>();
    if (!rt || !IsInteractable()) return;
    Rect r = rt->screenRect();
    bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    float t = vertical ? (r.height > 0 ? (position.y - r.y) / r.height : 0.0f)
                       : (r.width > 0 ? (position.x - r.x) / r.width : 0.0f);
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1.0f - t;
    SetNormalizedValue(Mathf::Clamp01(t));
}

void Slider::Awake() { CheckAll(onValueChanged, "Slider on " + ObjectPath(gameObject())); }

// Brings the stored value into range and places the widgets without reporting a change.
void Slider::OnEnable() { SetValueWithoutNotify(value_); }

void Slider::OnPointerDown(const PointerEvent& e) {
    // The base records the press; FollowPointer then checks interactability itself, so a slider
    // disabled during a drag stops moving.
    Selectable::OnPointerDown(e);
    FollowPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) { FollowPointer(e.position); }

void Slider::Reflect(TypeBuilder<Slider>& r) {
    r.Field("minValue", &Slider::minValue);
    r.Field("maxValue", &Slider::maxValue);
    r.Field("wholeNumbers", &Slider::wholeNumbers);
    r.Field("direction", &Slider::direction);
    r.Field("fillRect", &Slider::fillRect);
    r.Field("handleRect", &Slider::handleRect);
    r.Field("onValueChanged", &Slider::onValueChanged);
    r.Field("value", &Slider::value_, &Slider::SetValue);
    r.Method("SetValue", &Slider::SetValue);
}

}  // namespace platform
