#pragma once
#include "platform/content/Reflection.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace game {

// A lively wobble of position, rotation and scale by sine waves around the pose the object had
// on its first frame; markers and pickups use it to catch the eye.
class OJig : public platform::Component {
public:
    float power = 0.1f;
    bool jigPosition = true;
    platform::Vector3 positionJigAmount{0, 0, 0};
    float positionFrequency = 10;
    float positionTime = 0;
    bool jigRotation = true;
    platform::Vector3 rotationJigAmount{0, 0, 0};
    float rotationFrequency = 10;
    float rotationTime = 0;
    bool jigScale = true;
    platform::Vector3 scaleJigAmount{0.1f, -0.1f, 0.1f};
    float scaleFrequency = 10;
    float scaleTime = 0;
    platform::Vector3 basePosition;
    platform::Quaternion baseRotation;
    platform::Vector3 baseScale;

    void Start() override;
    void Update() override;

    static void Reflect(platform::TypeBuilder<OJig>& r);
};

}  // namespace game
