/*
 * Projects living enemies through the main camera and, where that misses them, through an
 * orthographic minimap, collecting one sighting for each enemy found. The main view is asked
 * first, so an enemy visible in both keeps his exact place.
 */
#include "app/Sight.h"

#include <cmath>

#include "game/combat/HealthControllerEnemy.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace roadhold {

using namespace platform;

namespace {

bool OnView(const Camera& camera, const Vector3& world) {
    Vector3 p = camera.WorldToScreenPoint(world);
    // A point behind the camera can still project inside the rectangle, so depth is tested too.
    return p.z > 0 && camera.pixelRect().Contains({p.x, p.y});
}

// The ground place a minimap pixel stands for: the map looks straight down, so it shows no height.
Vector3 MapPlace(const Camera& map, const Vector3& world) {
    Rect pixels = map.pixelRect();
    float metresPerPixel = pixels.height > 0 ? 2 * map.orthographicSize / pixels.height : 1;
    // Rounds to the centre of a map pixel: at 0.5 m per pixel, 10.3 becomes 10.25 and -0.2 becomes
    // -0.25.
    auto snap = [&](float v) { return (std::floor(v / metresPerPixel) + 0.5f) * metresPerPixel; };
    return {snap(world.x), 0, snap(world.z)};
}

}  // namespace

std::vector<Sighting> SeenEnemies(Scene& scene, const Camera& screen, const Camera* minimap) {
    std::vector<Sighting> seen;
    for (auto* e : scene.FindObjectsOfType<game::HealthControllerEnemy>()) {
        if (e->isDead || e->healthAmount <= 0 || !e->gameObject()->activeInHierarchy() ||
            !e->gameObject()->CompareTag("Enemy"))
            continue;
        Vector3 at = e->transform()->position();
        if (OnView(screen, at))
            seen.push_back({e, at, true});
        else if (minimap && minimap->orthographic && OnView(*minimap, at))
            seen.push_back({e, MapPlace(*minimap, at), false});
    }
    return seen;
}

}  // namespace roadhold
