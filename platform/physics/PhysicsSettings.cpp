/*
 * Keeps the one shared set of physics settings and fills it from JSON. Loading starts from the
 * defaults, then reads layer names, ignored pairs and gravity, each helper appending its problems
 * to the error list and leaving the rest to load. Changes to the matrix or to gravity raise the
 * version number, which is how worlds notice them.
 */
#include "platform/physics/PhysicsSettings.h"

#include <nlohmann/json.hpp>

#include "platform/content/ProjectSettings.h"

namespace platform {

PhysicsSettings& PhysicsSettings::Get() {
    static PhysicsSettings s;
    return s;
}

void PhysicsSettings::Reset() {
    for (uint32_t& row : rows_) row = ~0u;
    layers.clear();
    gravity = {0, -9.81f, 0};
    // Counts on instead of restarting, so a world that remembers an older number still sees a
    // difference.
    ++version_;
}

void PhysicsSettings::SetInteract(int a, int b, bool interact) {
    a = Clamp(a), b = Clamp(b);
    // Both rows are written because a pair check reads only one of them: ignoring 2 and 5 clears
    // bit 5 of row 2 and bit 2 of row 5.
    if (interact) {
        rows_[a] |= 1u << b;
        rows_[b] |= 1u << a;
    } else {
        rows_[a] &= ~(1u << b);
        rows_[b] &= ~(1u << a);
    }
    ++version_;
}

int PhysicsSettings::LayerIndex(const std::string& name) const {
    // The first match wins when a name occurs twice, and names past the 32nd are never found.
    const std::vector<std::string>& names = layers.empty() ? ProjectSettings::Get().layers : layers;
    for (size_t i = 0; i < names.size() && i < kLayerCount; ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

namespace {

void Report(ContentErrors& errors, const std::string& file, const std::string& path, const std::string& message) {
    errors.push_back({file, path, message});
}

int LayerOf(const nlohmann::json& j, const PhysicsSettings& s, ContentErrors& errors, const std::string& file,
            const std::string& path) {
    // A result of -1 means the problem has already been reported. Only whole numbers count here: 3
    // is a layer, while 3.0 falls through to the last error.
    if (j.is_number_integer()) {
        int l = j.get<int>();
        if (l >= 0 && l < PhysicsSettings::kLayerCount) return l;
        Report(errors, file, path, "layer number " + j.dump() + " is outside 0..31");
        return -1;
    }
    if (j.is_string()) {
        int l = s.LayerIndex(j.get<std::string>());
        if (l < 0) Report(errors, file, path, "unknown layer \"" + j.get<std::string>() + "\"");
        return l;
    }
    Report(errors, file, path, "expected a layer name or number");
    return -1;
}

void ReadLayers(const nlohmann::json& list, PhysicsSettings& s, ContentErrors& errors, const std::string& file,
                const std::string& path) {
    if (!list.is_array()) return Report(errors, file, path, "expected a list of layer names");
    // A longer list is reported once and its first 32 names are still used.
    if (list.size() > PhysicsSettings::kLayerCount) Report(errors, file, path, "at most 32 layers");
    for (size_t i = 0; i < list.size() && i < PhysicsSettings::kLayerCount; ++i) {
        if (!list[i].is_string()) {
            Report(errors, file, path + "[" + std::to_string(i) + "]", "expected a layer name");
            // The blank entry holds the place, so later names keep their numbers: in ["Default",
            // 7, "Sensor"], Sensor is still layer 2.
            s.layers.emplace_back();
        } else {
            s.layers.push_back(list[i].get<std::string>());
        }
    }
}

void ReadIgnore(const nlohmann::json& list, PhysicsSettings& s, ContentErrors& errors, const std::string& file,
                const std::string& path) {
    if (!list.is_array()) return Report(errors, file, path, "expected a list of layer pairs");
    for (size_t i = 0; i < list.size(); ++i) {
        std::string at = path + "[" + std::to_string(i) + "]";
        const nlohmann::json& pair = list[i];
        if (!pair.is_array() || pair.size() != 2) {
            Report(errors, file, at, "expected a pair of layers such as [\"Sensor\", \"Sensor\"]");
            continue;
        }
        // Both sides are looked up before either is checked, so a pair with two bad layers yields
        // two errors. Naming the same layer twice stops it from interacting with itself.
        int a = LayerOf(pair[0], s, errors, file, at + "[0]");
        int b = LayerOf(pair[1], s, errors, file, at + "[1]");
        if (a >= 0 && b >= 0) s.SetInteract(a, b, false);
    }
}

void ReadGravity(const nlohmann::json& g, PhysicsSettings& s, ContentErrors& errors, const std::string& file,
                 const std::string& path) {
    if (!g.is_array() || g.size() != 3 || !g[0].is_number() || !g[1].is_number() || !g[2].is_number())
        return Report(errors, file, path, "expected three numbers");
    // Set only once all three entries have proved to be numbers, so a bad list leaves gravity as
    // it was.
    s.SetGravity({g[0].get<float>(), g[1].get<float>(), g[2].get<float>()});
}

}  // namespace

void LoadPhysicsSettings(const nlohmann::json& section, ContentErrors& errors, const std::string& file,
                         const std::string& path) {
    PhysicsSettings& s = PhysicsSettings::Get();
    // Comes before the type check, so a section that is not an object leaves the defaults in
    // force, not the settings of an earlier load.
    s.Reset();
    if (!section.is_object()) return Report(errors, file, path, "expected an object with \"layers\" and \"ignore\"");
    for (auto it = section.begin(); it != section.end(); ++it)
        if (it.key() != "layers" && it.key() != "ignore" && it.key() != "gravity")
            Report(errors, file, path + "." + it.key(), "unknown physics setting \"" + it.key() + "\"");
    // Layers must be read before the ignore list, whose names are looked up among them.
    if (section.contains("layers")) ReadLayers(section["layers"], s, errors, file, path + ".layers");
    if (section.contains("ignore")) ReadIgnore(section["ignore"], s, errors, file, path + ".ignore");
    if (section.contains("gravity")) ReadGravity(section["gravity"], s, errors, file, path + ".gravity");
}

}  // namespace platform
