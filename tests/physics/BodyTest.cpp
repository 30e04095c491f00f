/*
 * Checks how rigid bodies answer forces, gravity, direct moves, contacts, layers and a joint. One
 * Tick is a physics step of 0.02 s, from which the expected speeds and distances are worked out.
 * Forces are read back after the next Tick, whereas MovePosition shows in the transform at once.
 * Contact tests read the events a ContactLog gathered along the way.
 */
#include "PhysicsFixture.h"
#include "platform/physics/CharacterJoint.h"

namespace physics_test {
namespace {

class BodyTest : public PhysicsTest {
protected:
    Rigidbody* SpawnBody(const std::string& name, const Vector3& position, bool kinematic, bool gravity,
                         float mass = 1) {
        BoxCollider* box = SpawnBox(name, position);
        return AddBody(box->gameObject(), kinematic, gravity, mass);
    }
};

float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }

TEST_F(BodyTest, ImpulseChangesVelocityByImpulseOverMass) {
    // An impulse of 8 on a mass of 4 gives a speed of 2, so one step moves the body 0.04.
    Rigidbody* rb = SpawnBody("Body", {0, 10, 0}, false, false, 4);
    Tick();
    rb->AddForce({8, 0, 0}, ForceMode::Impulse);
    Tick();
    EXPECT_NEAR(rb->velocity.x, 2.0f, 1e-4f);
    EXPECT_NEAR(rb->transform()->position().x, 2.0f * 0.02f, 1e-4f);
    EXPECT_NEAR(rb->velocity.y, 0.0f, 1e-6f);
}

TEST_F(BodyTest, ForceActsOverOneStep) {
    Rigidbody* rb = SpawnBody("Body", {0, 10, 0}, false, false, 2);
    Tick();
    rb->AddForce({0, 0, 10});
    Tick();
    // 10 / 2 is an acceleration of 5, which over 0.02 s adds 0.1. If the force were kept for the
    // second step, the speed would read 0.2.
    EXPECT_NEAR(rb->velocity.z, 10.0f / 2.0f * 0.02f, 1e-4f);
    Tick();
    EXPECT_NEAR(rb->velocity.z, 0.1f, 1e-4f) << "a force lasts one step";
}

TEST_F(BodyTest, GravityPullsDynamicBodiesOnly) {
    Rigidbody* falling = SpawnBody("Falling", {0, 10, 0}, false, true);
    Rigidbody* held = SpawnBody("Held", {5, 10, 0}, true, true);
    // 50 steps are one second, so the speed nears 9.81 and the fall is about 4.9, from 10 to
    // roughly 5.1. The held body has gravity on as well, but being kinematic it must not move.
    Tick(50);
    EXPECT_NEAR(falling->velocity.y, -9.81f, 0.05f);
    EXPECT_LT(falling->transform()->position().y, 6.0f);
    EXPECT_EQ(held->transform()->position(), (Vector3{5, 10, 0}));
}

TEST_F(BodyTest, AngularImpulseSpinsAboutItsAxis) {
    Rigidbody* rb = SpawnBody("Body", {0, 10, 0}, false, false);
    // With no drag the spin stays as the impulse left it. Above 1 rad/s, the five steps below take
    // 0.1 s and turn the body more than 0.1 rad, about 5.7 degrees, which clears the 5 asked for.
    rb->angularDrag = 0;
    Tick();
    rb->AddTorque({0, 0.5f, 0}, ForceMode::Impulse);
    Tick();
    EXPECT_GT(rb->angularVelocity.y, 1.0f);
    EXPECT_NEAR(rb->angularVelocity.x, 0, 1e-4f);
    EXPECT_NEAR(rb->angularVelocity.z, 0, 1e-4f);
    Quaternion before = rb->transform()->rotation();
    Tick(5);
    EXPECT_GT(Quaternion::Angle(before, rb->transform()->rotation()), 5.0f);
}

TEST_F(BodyTest, SwitchingKinematicOffAndOnKeepsThePose) {
    Rigidbody* rb = SpawnBody("Body", {1, 2, 3}, true, false);
    rb->transform()->SetRotation(Quaternion::Euler(10, 20, 30));
    Tick();
    Vector3 p = rb->transform()->position();
    Quaternion q = rb->transform()->rotation();
    rb->isKinematic = false;
    Tick(3);
    EXPECT_LT(Distance(rb->transform()->position(), p), 1e-4f);
    EXPECT_LT(Quaternion::Angle(rb->transform()->rotation(), q), 0.01f);
    rb->isKinematic = true;
    rb->MovePosition({4, 5, 6});
    Tick(2);
    EXPECT_EQ(rb->transform()->position(), (Vector3{4, 5, 6}));
    rb->isKinematic = false;
    // VelocityChange ignores mass: a speed of 1 for one step moves z from 6 to 6.02.
    rb->AddForce({0, 0, 1}, ForceMode::VelocityChange);
    Tick();
    EXPECT_NEAR(rb->transform()->position().z, 6.02f, 1e-4f) << "dynamic again from where it was moved";
}

TEST_F(BodyTest, MovePositionMovesAtOnceAndTheBodyFollows) {
    Rigidbody* rb = SpawnBody("Body", {0, 0, 0}, false, false);
    rb->velocity = {1, 0, 0};
    Tick();
    rb->MovePosition({10, 0, 0});
    EXPECT_EQ(rb->transform()->position(), (Vector3{10, 0, 0}));
    // The move must not reset the speed, so this step adds 1 * 0.02 to the new position.
    Tick();
    EXPECT_NEAR(rb->transform()->position().x, 10.02f, 1e-4f);
    EXPECT_NEAR(rb->velocity.x, 1.0f, 1e-4f);
}

TEST_F(BodyTest, BoxFallsOntoMeshGroundComesToRestAndCollidesOnce) {
    MeshCollider* ground = SpawnGround(0);
    Rigidbody* rb = SpawnBody("Crate", {0, 3, 0}, false, true, 2);
    ContactLog* log = Log(rb);
    ContactLog* groundLog = Log(ground);
    // Four seconds, ample for a drop of 2.5 that takes about 0.7 s and lands at about 7 per
    // second. The crate is one unit high, so at rest its centre is at 0.5. A bounce reported as a
    // new collision would add a second entry to the logs.
    Tick(200);
    EXPECT_NEAR(rb->transform()->position().y, 0.5f, 0.05f);
    EXPECT_LT(rb->velocity.magnitude(), 0.05f);
    EXPECT_EQ(log->Take(), std::vector<std::string>{"collide Ground"});
    EXPECT_EQ(groundLog->Take(), std::vector<std::string>{"collide Crate"});
    EXPECT_GT(log->lastCollision.normal.y, 0.9f) << "the normal points at the receiver";
    EXPECT_GT(log->lastCollision.relativeVelocity.y, 3.0f) << "the ground rushes up at the falling crate";
}

TEST_F(BodyTest, CompoundBodyRestsOnItsChildCollider) {
    SpawnGround(0);
    GameObject* root = Spawn("Root", {0, 4, 0});
    AddBody(root, false, true);
    // The collider arrives on a child after the body was added to the root, and must still become
    // part of that body. The root has no shape of its own, so its origin can sink through the
    // ground.
    GameObject* foot = scene.CreateGameObject("Foot", root->transform());
    foot->transform()->SetLocalPosition({0, 2, 0});
    foot->AddComponent<BoxCollider>();  // the body's only solid part, 2 above its origin
    Tick(200);
    EXPECT_NEAR(foot->transform()->position().y, 0.5f, 0.05f);
    EXPECT_NEAR(root->transform()->position().y, -1.5f, 0.05f) << "the body's origin hangs below its only part";
}

TEST_F(BodyTest, KinematicBodyPushesADynamicOne) {
    SpawnGround(0);
    Rigidbody* pusher = SpawnBody("Pusher", {-3, 0.5f, 0}, true, false);
    Rigidbody* crate = SpawnBody("Crate", {0, 0.5f, 0}, false, true);
    ContactLog* log = Log(crate);
    Tick(20);
    // The pusher goes 40 * 0.1 = 4 units, from x -3 to 1. Both boxes are one unit wide, so the
    // crate has to end at about 2 or beyond. It may part from the pusher and be hit again, so one
    // contact is only the minimum.
    for (int i = 0; i < 40; ++i) {
        pusher->MovePosition(pusher->transform()->position() + Vector3{0.1f, 0, 0});
        Tick();
    }
    EXPECT_GT(crate->transform()->position().x, 1.0f);
    EXPECT_GE(std::count(log->events.begin(), log->events.end(), "collide Pusher"), 1);
}

TEST_F(BodyTest, LayersThatDoNotInteractPassThrough) {
    PhysicsSettings::Get().SetInteract(0, 5, false);
    SpawnGround(0);
    Rigidbody* ghost = SpawnBody("Ghost", {0, 1, 0}, false, true);
    ghost->gameObject()->SetLayer(5);
    // In one second a free fall from 1 reaches about -3.9, while a crate stopped by the ground
    // would rest at 0.5.
    Tick(50);
    EXPECT_LT(ghost->transform()->position().y, -1.0f);
}

TEST_F(BodyTest, JointKeepsTwoFallingBodiesWithinItsLimits) {
    Rigidbody* upper = SpawnBody("Upper", {0, 10, 0}, false, true);
    Rigidbody* lower = SpawnBody("Lower", {0, 8.9f, 0}, false, true);
    auto* joint = lower->gameObject()->AddComponent<CharacterJoint>();
    joint->connectedBody = upper;
    // The centres are 1.1 apart, so 0.55 above the lower one and 0.55 below the upper one are the
    // same point, y 9.45. The joint starts closed, and the loop measures how far those two points
    // drift apart.
    joint->anchor = {0, 0.55f, 0};
    joint->axis = {0, 1, 0};
    joint->swingAxis = {1, 0, 0};
    joint->swing1Limit = joint->swing2Limit = 30;
    joint->lowTwistLimit = -10;
    joint->highTwistLimit = 10;
    lower->AddForce({3, 0, 2}, ForceMode::Impulse);
    lower->AddTorque({0, 0.5f, 0}, ForceMode::Impulse);
    // The worst value over the 60 steps is kept, since a joint that opened briefly and closed
    // again would pass a check made only at the end.
    float worstGap = 0, worstSwing = 0;
    for (int i = 0; i < 60; ++i) {
        Tick();
        Vector3 anchorOnLower = lower->transform()->TransformPoint({0, 0.55f, 0});
        Vector3 anchorOnUpper = upper->transform()->TransformPoint({0, -0.55f, 0});
        worstGap = std::max(worstGap, Distance(anchorOnLower, anchorOnUpper));
        worstSwing = std::max(worstSwing, Vector3::Angle(lower->transform()->up(), upper->transform()->up()));
    }
    EXPECT_LT(upper->transform()->position().y, 5.0f) << "they fell";
    EXPECT_LT(worstGap, 0.1f);
    // The limit is 30 degrees; the other 6 allow for the solver overshooting it for a moment.
    EXPECT_LT(worstSwing, 36.0f);
    EXPECT_GT(worstSwing, 5.0f) << "the push bent the joint";
}

}  // namespace
}  // namespace physics_test
