#pragma once
#include "platform/content/Reflection.h"

namespace KavraUtilities {

class EditorUtilities {
public:
    // A new record with every content field of `a` copied deeply (lists and nested records are
    // copied, references keep their targets); what a cycle fills in while it plays starts afresh.
    template <class T>
    static T DeepCopy(const T& a) {
        T copy{};
        platform::ValueTypeFor<T>()->clone(&copy, &a, platform::CloneMap{});
        return copy;
    }
};

}  // namespace KavraUtilities
