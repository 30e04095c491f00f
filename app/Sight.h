#pragma once
#include <vector>

#include "platform/math/Vector3.h"

namespace platform {
class Camera;
class Scene;
}  // namespace platform

namespace roadhold {

// An enemy as a player knows him: where the main view or the minimap shows him. On the main view
// the place is exact and his height shows (a helicopter in the air); on the minimap it is only as
// fine as the map's pixels, on the ground plane.
struct Sighting {
    const void* who = nullptr;  // the same enemy from one look to the next, as the eye follows him
    platform::Vector3 at;
    bool onScreen = false;
};

// The living enemies the player sees now. `minimap` may be null (no map drawn).
std::vector<Sighting> SeenEnemies(platform::Scene& scene, const platform::Camera& screen,
                                  const platform::Camera* minimap);

}  // namespace roadhold
