#pragma once
// Reading the card manager's content lists and parents, where a short list or a missing child is
// content the game simply does without.
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"

namespace game {

inline platform::GameObject* ChildObject(const platform::Ref<platform::Transform>& parent, int i) {
    if (!parent || i < 0 || i >= parent->childCount()) return nullptr;
    return parent->GetChild(i)->gameObject();
}

template <class T>
T* At(const std::vector<platform::Ref<T>>& list, int i) {
    return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)].get() : nullptr;
}

// Hand cards and slot pictures are widgets: their place is a screen position.
inline platform::Vector3 ScreenPosition(platform::GameObject* card) {
    auto* rect = card->GetComponent<platform::RectTransform>();
    return rect ? rect->position() : card->transform()->position();
}

inline void MoveOnScreen(platform::GameObject* card, const platform::Vector3& p) {
    if (auto* rect = card->GetComponent<platform::RectTransform>())
        rect->SetPosition(p);
    else
        card->transform()->SetPosition(p);
}

}  // namespace game
