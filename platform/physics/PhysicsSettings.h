#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/content/ContentError.h"
#include "platform/math/Vector3.h"

namespace platform {

// The project's layer names and layer collision matrix; filled at start-up from project.json and
// changed only through Physics::IgnoreLayerCollision. Colliders on layers that do not interact are
// never tested against each other, neither for contacts nor for triggers.
class PhysicsSettings {
public:
    static constexpr int kLayerCount = 32;
    static PhysicsSettings& Get();
    PhysicsSettings() { Reset(); }

    std::vector<std::string> layers;  // names by layer number
    Vector3 gravity{0, -9.81f, 0};    // change it through SetGravity, so worlds see the change

    void SetGravity(const Vector3& g) {
        gravity = g;
        ++version_;
    }

    bool Interact(int a, int b) const { return (rows_[Clamp(a)] >> Clamp(b)) & 1u; }
    // Bit b is set when layers `layer` and b interact.
    uint32_t InteractMask(int layer) const { return rows_[Clamp(layer)]; }
    void SetInteract(int a, int b, bool interact);
    // Every layer interacts with every other; no names beyond "Default".
    void Reset();
    // Bumped at every change of the matrix, so worlds re-check their pairs.
    uint64_t version() const { return version_; }
    int LayerIndex(const std::string& name) const;

private:
    static int Clamp(int l) { return l < 0 ? 0 : (l > 31 ? 31 : l); }
    uint32_t rows_[kLayerCount] = {};
    uint64_t version_ = 1;
};

// Reads {"layers": ["Default", ...], "ignore": [["Sensor", "Sensor"], ...], "gravity": [0, -9.81, 0]};
// without "layers" the project's layer names are used. Each problem is appended to `errors` with
// the JSON path under `path`.
void LoadPhysicsSettings(const nlohmann::json& section, ContentErrors& errors, const std::string& file = "project.json",
                         const std::string& path = "physics");

}  // namespace platform
