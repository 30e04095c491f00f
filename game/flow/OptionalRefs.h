#pragma once
#include <string>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Text.h"

namespace game {

// Content references the game may leave empty: acting on a missing one does nothing.
inline void SetActive(const platform::Ref<platform::GameObject>& go, bool state) {
    if (go) go->SetActive(state);
}

inline bool IsActive(const platform::Ref<platform::GameObject>& go) { return go && go->activeSelf(); }

inline void ShowText(const platform::Ref<platform::Text>& label, std::string text) {
    if (label) label->text = std::move(text);
}

// The entry at `index`, or an empty reference when the list is too short.
template <class T>
platform::Ref<T> EntryOrNull(const std::vector<platform::Ref<T>>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return {};
    return list[static_cast<size_t>(index)];
}

// The shortest decimal form that reads back as the same float: 12.5 -> "12.5", 12 -> "12".
std::string ShortestDecimal(float value);

}  // namespace game
