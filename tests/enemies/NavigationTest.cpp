// Driving without physics, and the volume that claims and releases the field's places.
#include "battlefield/BattlefieldFixture.h"
#include "game/enemies/CarNavigationWithoutRigidbody.h"
#include "game/enemies/PointSensor.h"
#include "platform/physics/Physics.h"

namespace battlefield_test {
namespace {

class NavigationTest : public BattlefieldTest {
protected:
    // The goal lies 500 units ahead on z, too far to be reached in these tests, so the car has one
    // steady heading. With every layer counted as an obstacle, whatever collider a test places can
    // be met by the rays without setting its layer.
    CarNavigationWithoutRigidbody* MakeCar(Vector3 at) {
        GameObject* go = Make("Car", at);
        auto* car = go->AddComponent<CarNavigationWithoutRigidbody>();
        car->obstacleLayer = Physics::AllLayers;
        car->target = Make("Goal", at + Vector3(0, 0, 500))->transform();
        return car;
    }
    GameObject* MakeBox(const std::string& name, Vector3 at, Vector3 size) {
        GameObject* go = Make(name, at);
        go->AddComponent<BoxCollider>()->size = size;
        return go;
    }
    // The car's pitch after one frame of driving at an upright obstacle ahead.
    float PitchAfterOneFrame(Vector3 obstacleSize) {
        CarNavigationWithoutRigidbody* car = MakeCar({0, 10, 0});
        GameObject* wall = MakeBox("Wall", {0, 10, 3}, obstacleSize);
        Tick();
        float pitch = car->transform()->eulerAngles().x;
        // The car and the wall outlive this call, so both are switched off. Left active, they
        // would stand in the way of the pair the next call builds at the same spot.
        car->gameObject()->SetActive(false);
        wall->SetActive(false);
        return pitch;
    }
};

TEST_F(NavigationTest, AnObstacleAheadAndToOneSideTurnsTheCarTwice) {
    // A post only the middle ray meets, then a wall the middle and a side ray both meet.
    float once = PitchAfterOneFrame({0.4f, 4, 0.4f});
    // The post covers x from -0.2 to 0.2 and the wall from -1.25 to 1.25, so the width alone
    // decides how many rays hit.
    float twice = PitchAfterOneFrame({2.5f, 4, 0.4f});
    EXPECT_NEAR(once, 10 * kFrame, 1e-3f);
    // The turns add up per ray: one hit pitches by 10 degrees a second for one frame, two hits by
    // 20.
    EXPECT_NEAR(twice, 2 * once, 1e-3f);
}

TEST_F(NavigationTest, WithNoGroundBelowHeightAndTiltStay) {
    CarNavigationWithoutRigidbody* car = MakeCar({0, 7, 0});
    car->transform()->SetRotation(Quaternion::Euler(15, 0, 5));
    Quaternion tilt = car->transform()->rotation();
    // Called directly rather than through a frame, so driving cannot change the pose that is
    // compared below.
    car->AdjustToTerrain();
    EXPECT_FLOAT_EQ(car->transform()->position().y, 7);
    EXPECT_LT(Quaternion::Angle(car->transform()->rotation(), tilt), 1e-3f);
}

TEST_F(NavigationTest, TheGroundRayLooksPastTheCarsOwnColliders) {
    CarNavigationWithoutRigidbody* car = MakeCar({0, 3, 0});
    GameObject* body = Make("Body", {0, 3.5f, 0}, car->gameObject());
    body->AddComponent<BoxCollider>()->size = {2, 1, 3};
    MakeBox("Ground", {0, -0.5f, 0}, {100, 1, 100});
    car->AdjustToTerrain();
    // The ground's top is at y 0 and the car rests 0.2 above it. The body's box spans y 3 to 4, so
    // a ray that stopped at it would leave the car near its old height.
    EXPECT_NEAR(car->transform()->position().y, 0.2f, 1e-4f);
}

TEST_F(NavigationTest, WithoutATargetTheCarStandsStill) {
    CarNavigationWithoutRigidbody* car = MakeCar({1, 0, 2});
    car->target = nullptr;
    RunFor(0.5f);
    EXPECT_EQ(car->transform()->position(), Vector3(1, 0, 2));
}

TEST_F(NavigationTest, APointSensorClaimsReachablePlacesAndAfterReleasingThemClaimsAnew) {
    auto point = [&](const std::string& name, Vector3 at, const std::string& tag) {
        GameObject* go = Make(name, at);
        go->SetTag(tag);
        go->AddComponent<SphereCollider>()->isTrigger = true;
        return go;
    };
    GameObject* a = point("A", {1, 0, 0}, "Reachable");
    GameObject* b = point("B", {-1, 0, 0}, "Reachable");
    GameObject* other = point("Other", {0, 0, 1}, "Untagged");
    GameObject* sensorObject = Make("Claim");
    auto* volume = sensorObject->AddComponent<SphereCollider>();
    volume->isTrigger = true;
    volume->radius = 3;
    auto* sensor = sensorObject->AddComponent<PointSensor>();
    RunFor(0.1f);
    EXPECT_EQ(sensor->points.size(), 2u);
    EXPECT_EQ(a->tag(), "Unreachable");
    EXPECT_EQ(b->tag(), "Unreachable");
    EXPECT_EQ(other->tag(), "Untagged");

    // Releasing restores the tags, empties the list and switches the sensor's object off, which is
    // why it has to be activated again before it can claim.
    sensor->MakePointsReachable();
    EXPECT_TRUE(sensor->points.empty());
    EXPECT_EQ(a->tag(), "Reachable");
    EXPECT_FALSE(sensorObject->activeSelf());

    sensorObject->SetActive(true);
    RunFor(0.1f);
    EXPECT_EQ(sensor->points.size(), 2u);
    EXPECT_EQ(b->tag(), "Unreachable");
}

}  // namespace
}  // namespace battlefield_test
