#pragma once
#include <functional>
#include <vector>

#include "platform/ui/Binding.h"
#include "platform/ui/Selectable.h"

namespace platform {

template <class T>
class TypeBuilder;

// A push button: a press and a release over it, while it is interactable, is a click.
class Button : public Selectable {
public:
    std::vector<Binding> onClick;

    // Code-side listeners, called after the bindings; not part of the content and not cloned.
    void AddListener(std::function<void()> f) { listeners_.push_back(std::move(f)); }
    void RemoveAllListeners() { listeners_.clear(); }

    // Clicks it as the pointer would: nothing happens unless it is interactable.
    void Click();

    void OnPointerClick(const PointerEvent& e) override;
    void Awake() override;

    static void Reflect(TypeBuilder<Button>& r);

private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace platform
