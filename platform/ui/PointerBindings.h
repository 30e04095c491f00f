#pragma once
#include <vector>

#include "platform/scene/Component.h"
#include "platform/ui/Binding.h"
#include "platform/ui/PointerHandler.h"

namespace platform {

template <class T>
class TypeBuilder;

// Calls bound methods when the pointer goes down on the widget and when that press is
// released (wherever the pointer is then); a hand card's press calls SetCard(i).
class PointerBindings : public Component, public PointerHandler {
public:
    std::vector<Binding> onPointerDown;
    std::vector<Binding> onPointerUp;

    void Awake() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

    static void Reflect(TypeBuilder<PointerBindings>& r);
};

}  // namespace platform
