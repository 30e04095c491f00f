/*
 * Swings an object's local position, rotation and scale around a stored pose. Start stores that
 * pose, and Update rebuilds each enabled part from it, so no error piles up over the frames and
 * local changes made elsewhere to that part are overwritten.
 */
#include "game/command/OJig.h"

#include <cmath>

#include "platform/runtime/Time.h"
#include "platform/scene/Transform.h"

namespace game {

using namespace platform;

void OJig::Start() {
    Transform* t = transform();
    basePosition = t->localPosition();
    baseRotation = t->localRotation();
    baseScale = t->localScale();
}

void OJig::Update() {
    float dt = Time::deltaTime();
    // The phases are in radians and advance even while their part is switched off. At frequency 10
    // a full swing takes about 0.63 s.
    positionTime += dt * positionFrequency;
    rotationTime += dt * rotationFrequency;
    scaleTime += dt * scaleFrequency;
    Transform* t = transform();
    if (jigPosition) t->SetLocalPosition(basePosition + positionJigAmount * (std::sin(positionTime) * power));
    if (jigRotation)
        t->SetLocalRotation(baseRotation * Quaternion::Euler(rotationJigAmount * (std::sin(rotationTime) * power)));
    // With the default amount 0.1 and power 0.1, x scale strays at most 0.01 from its base.
    if (jigScale) t->SetLocalScale(baseScale + scaleJigAmount * (std::sin(scaleTime) * power));
}

void OJig::Reflect(TypeBuilder<OJig>& r) {
    r.Field("power", &OJig::power)
        .Field("jigPosition", &OJig::jigPosition)
        .Field("positionJigAmount", &OJig::positionJigAmount)
        .Field("positionFrequency", &OJig::positionFrequency)
        .Field("positionTime", &OJig::positionTime)
        .Field("jigRotation", &OJig::jigRotation)
        .Field("rotationJigAmount", &OJig::rotationJigAmount)
        .Field("rotationFrequency", &OJig::rotationFrequency)
        .Field("rotationTime", &OJig::rotationTime)
        .Field("jigScale", &OJig::jigScale)
        .Field("scaleJigAmount", &OJig::scaleJigAmount)
        .Field("scaleFrequency", &OJig::scaleFrequency)
        .Field("scaleTime", &OJig::scaleTime)
        .Field("basePosition", &OJig::basePosition)
        .Field("baseRotation", &OJig::baseRotation)
        .Field("baseScale", &OJig::baseScale);
}

}  // namespace game
