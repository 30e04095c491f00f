/*
 * Converts between layer names, layer numbers and bit masks using the layer list in
 * PhysicsSettings. The same name lookup serves GetMask and content loading. The ValueType built at
 * the end carries the callbacks that load and clone a mask and let scripts read or write it as a
 * number.
 */
#include "platform/physics/LayerMask.h"

#include <nlohmann/json.hpp>

#include "platform/math/Saturating.h"
#include "platform/physics/PhysicsSettings.h"

namespace platform {

int LayerMask::NameToLayer(std::string_view name) { return PhysicsSettings::Get().LayerIndex(std::string(name)); }

std::string LayerMask::LayerToName(int layer) {
    const PhysicsSettings& s = PhysicsSettings::Get();
    if (layer < 0 || static_cast<size_t>(layer) >= s.layers.size()) return {};
    return s.layers[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view n : names) {
        int l = NameToLayer(n);
        // Layers 0 and 3 give 1 | 8 = 9. The test keeps the -1 of an unknown name out of the
        // shift, where it would be undefined.
        if (l >= 0) mask |= 1 << l;
    }
    return mask;
}

int LayerMask::GetMask(const std::vector<std::string>& names) {
    int mask = 0;
    for (const std::string& n : names) {
        int l = NameToLayer(n);
        if (l >= 0) mask |= 1 << l;
    }
    return mask;
}

namespace {

void LoadMask(LayerMask& mask, const nlohmann::json& j, LoadContext& ctx, const std::string& path) {
    if (j.is_number_integer()) {
        // Reading 64 bits first accepts a mask written as unsigned: 4294967295 becomes -1, which
        // has all bits set.
        mask.value = static_cast<int>(j.get<int64_t>());
        return;
    }
    if (!j.is_array()) {
        ctx.Error(path, "expected a layer mask: a number or a list of layer names");
        return;
    }
    // Cleared only after the type check, so a value of the wrong kind leaves the old mask in
    // place. A bad list entry is reported and the remaining ones still count.
    mask.value = 0;
    for (size_t i = 0; i < j.size(); ++i) {
        int l = j[i].is_string() ? LayerMask::NameToLayer(j[i].get<std::string>()) : -1;
        if (l < 0)
            ctx.Error(path + "[" + std::to_string(i) + "]", "unknown layer " + j[i].dump());
        else
            mask.value |= 1 << l;
    }
}

}  // namespace

const ValueType* ValueTypeOf<LayerMask>::Get() {
    // Built once, on the first call, and never deleted, so callers can hold on to the pointer.
    static const ValueType* t = [] {
        auto* v = new ValueType;
        v->kind = ValueKind::Int;
        v->name = "layer mask";
        v->load = [](void* d, const nlohmann::json& j, LoadContext& c, const std::string& p) {
            LoadMask(*static_cast<LayerMask*>(d), j, c, p);
        };
        v->clone = [](void* d, const void* s, const CloneMap&) {
            *static_cast<LayerMask*>(d) = *static_cast<const LayerMask*>(s);
        };
        v->get = [](const void* p) { return ScriptValue(static_cast<const LayerMask*>(p)->value); };
        v->set = [](void* p, const ScriptValue& s) {
            // A value that is not a number is refused and the mask stays as it was.
            if (!s.isNumber()) return false;
            static_cast<LayerMask*>(p)->value = SaturatingInt(s.number());
            return true;
        };
        return v;
    }();
    return t;
}

}  // namespace platform
