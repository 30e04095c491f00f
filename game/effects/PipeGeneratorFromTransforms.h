#pragma once
#include <memory>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace platform {
class Mesh;
}

namespace game {

class GameManager;

// Lays a round tube along one road of the level being played, once, on its first frame, and
// makes it solid with a mesh collider. It must wake after the level's roads are known, so it
// lives under the level's root.
class PipeGeneratorFromTransforms : public platform::Component {
public:
    std::vector<platform::Ref<platform::Transform>> points;
    float radius = 0.5f;
    int segments = 16;
    int pathIndex = 0;
    platform::Ref<GameManager> gameManager;

    void Start() override;
    void GeneratePipe();

    // The tube through `path`: one ring of `ringSegments` vertices per point, null below two
    // points.
    static std::shared_ptr<platform::Mesh> BuildTube(const std::vector<platform::Vector3>& path, float radius,
                                                     int ringSegments);

    static void Reflect(platform::TypeBuilder<PipeGeneratorFromTransforms>& r);
};

}  // namespace game
