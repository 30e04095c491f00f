/*
 * Casts a ray along the object's facing each frame and moves the marker to the result.
 */
#include "game/command/LaserSensor.h"

#include "platform/physics/Physics.h"

namespace game {

using namespace platform;

void LaserSensor::Update() {
    if (!laserHead) return;
    Transform* self = transform();
    // The ray tests only 200 units; on a miss the marker goes to `laserLength`, by default 500,
    // well past that reach.
    if (Physics::Raycast(self->position(), self->forward(), kReach, layerMask, hit))
        laserHead->SetPosition(hit.point);
    else
        laserHead->SetPosition(self->position() + self->forward() * laserLength);
}

void LaserSensor::Reflect(TypeBuilder<LaserSensor>& r) {
    r.Field("layerMask", &LaserSensor::layerMask)
        .Field("laserLength", &LaserSensor::laserLength)
        .Field("laserHead", &LaserSensor::laserHead);
}

}  // namespace game
