#pragma once
#include <functional>
#include <vector>

#include "platform/content/Reflection.h"
#include "platform/ui/Binding.h"
#include "platform/ui/Selectable.h"

namespace platform {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
template <>
struct EnumNames<SliderDirection> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}};
    }
};

// A value between minValue and maxValue that the player drags along the slider's rectangle.
// Every change of the value calls onValueChanged; a binding without a fixed argument gets the
// new value. The fill (and handle) widgets are stretched (placed) to show the value.
class Slider : public Selectable {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    std::vector<Binding> onValueChanged;

    // Always within the range, even after the range was changed.
    float value() const { return Constrain(value_); }
    // Clamps (and rounds, for whole numbers); calls onValueChanged when the value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

    void AddListener(std::function<void(float)> f) { listeners_.push_back(std::move(f)); }

    void Awake() override;
    void OnEnable() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;

    static void Reflect(TypeBuilder<Slider>& r);

private:
    float Constrain(float v) const;
    void UpdateVisuals();
    void FollowPointer(Vector2 position);

    float value_ = 0.0f;
    std::vector<std::function<void(float)>> listeners_;
};

}  // namespace platform
