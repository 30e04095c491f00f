/*
 * Kills a jointed two-body model, breaks a crate and drops a loose fragment, then checks bodies,
 * colliders and velocities while game time is stepped by hand. The ragdoll and crate fixtures
 * build the objects and hand their references to the component under test; a tick then lets it
 * settle before a test calls its entry point. Velocities are read before time moves on, and
 * delayed effects are checked just before and just after their deadline. Those deadlines are 6
 * seconds for a corpse and 5 for fragments, so changing either delay means changing the run
 * lengths here.
 */
#include "CombatFixture.h"
#include "game/combat/PieceController.h"
#include "game/combat/PropController.h"
#include "game/combat/RagdollManager.h"
#include "platform/animation/Animator.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/render/MeshRenderer.h"

namespace combat_test {
namespace {

// A unit root with its own collider and, below it, a model of two bodies joined at the hips.
class RagdollTest : public CombatTest {
protected:
    // The root's collider comes from MakeBody and the model hangs below it, so the ragdoll must
    // collect the two model colliders and leave the root's alone. With gravity off on both bodies,
    // a velocity read after death comes from the impulse.
    void SetUp() override {
        CombatTest::SetUp();
        unit = MakeBody("Rifleman", "Enemy", {0, 0, 0});
        GameObject* model = Make("Model", {}, unit);
        animator = model->AddComponent<Animator>();
        GameObject* hips = Make("Hips", {0, 1, 0}, model);
        pelvis = hips->AddComponent<Rigidbody>();
        // A mass other than 1 tells an impulse from a plain velocity change: a momentum of 10 must
        // give a speed of 5.
        pelvis->mass = 2;
        pelvis->useGravity = false;
        hips->AddComponent<BoxCollider>()->size = {0.4f, 0.3f, 0.3f};
        GameObject* spine = Make("Spine", {0, 1.5f, 0}, hips);
        spine->AddComponent<Rigidbody>()->useGravity = false;
        spine->AddComponent<BoxCollider>()->size = {0.4f, 0.5f, 0.3f};
        spine->AddComponent<CharacterJoint>()->connectedBody = pelvis;
        ragdoll = model->AddComponent<RagdollManager>();
        ragdoll->animator = animator;
        ragdoll->attackerPower = 10;
        ragdoll->pelvisRb = pelvis;
        ragdoll->soldierT = unit->transform();
    }
    // The sizes are asserted first because empty lists would let both loops pass without checking
    // anything. A failed ASSERT leaves only this helper; the calling test goes on.
    void ExpectPhysical(bool physical) {
        ASSERT_EQ(ragdoll->ragBodies.size(), 2u);
        ASSERT_EQ(ragdoll->ragColliders.size(), 2u);
        for (const auto& rb : ragdoll->ragBodies) EXPECT_EQ(rb->isKinematic, !physical);
        for (const auto& c : ragdoll->ragColliders) EXPECT_EQ(c->enabled(), physical);
        EXPECT_TRUE(unit->GetComponent<BoxCollider>()->enabled()) << "the unit's own collider is not the model's";
    }
    GameObject* unit = nullptr;
    Animator* animator = nullptr;
    Rigidbody* pelvis = nullptr;
    RagdollManager* ragdoll = nullptr;
};

TEST_F(RagdollTest, LivingModelIsAnimatedWithKinematicBodiesAndCollidersOff) {
    Tick();
    ExpectPhysical(false);
    EXPECT_TRUE(animator->enabled());
}

TEST_F(RagdollTest, DeathMakesItPhysicalAndSixSecondsLaterFreezesItWhereItLies) {
    Tick();
    GameObject* bullet = Make("Bullet", {0, 1, -1});
    ragdoll->ToggleRagdoll(true, bullet->transform(), false);
    ExpectPhysical(true);
    EXPECT_FALSE(animator->enabled());
    RunFor(5.9f);
    ExpectPhysical(true);
    RunFor(0.15f);
    ExpectPhysical(false);
    EXPECT_FALSE(animator->enabled());
    Vector3 lying = pelvis->transform()->position();
    RunFor(3);
    EXPECT_TRUE(unit->activeSelf()) << "without disappear the corpse stays";
    EXPECT_EQ(pelvis->transform()->position(), lying);
}

// Before each step the animator is put in the state that step would otherwise change: off for the
// living tick, on for the death and the freeze. A stray write therefore shows as a flipped flag.
TEST_F(RagdollTest, WithoutAnimatorNoStepTouchesTheAnimationController) {
    ragdoll->noAnimator = true;
    animator->SetEnabled(false);
    Tick();
    EXPECT_FALSE(animator->enabled());
    animator->SetEnabled(true);
    ragdoll->ToggleRagdoll(true, unit->transform(), false);
    EXPECT_TRUE(animator->enabled());
    RunFor(6.1f);
    EXPECT_TRUE(animator->enabled());
}

// With ownTransform set, the victim's own transform is passed as the attacker, so the position and
// yaw do not affect the result. The expected vector is a momentum, not a velocity.
struct ImpulseCase {
    const char* name;
    Vector3 attackerPosition;
    float attackerYaw;
    bool ownTransform;
    bool explosion;
    Vector3 expected;
};

class DeathImpulse : public RagdollTest, public ::testing::WithParamInterface<ImpulseCase> {};

// The victim's model stands at the origin facing +x; attackerPower 10, upPower 3.
TEST_P(DeathImpulse, PushesTheHipsAwayFromBehindTheAttacker) {
    const ImpulseCase& c = GetParam();
    // The victim's forward now differs from that of an attacker with yaw 0, so a push taken from
    // the wrong transform would land on x instead of z.
    unit->transform()->SetEulerAngles({0, 90, 0});
    ragdoll->upPower = 3;
    Tick();
    GameObject* attacker = Make("Attacker", c.attackerPosition);
    attacker->transform()->SetEulerAngles({0, c.attackerYaw, 0});
    Transform* by = c.ownTransform ? unit->transform() : attacker->transform();
    Vector3 impulse = ragdoll->DeathImpulse(*by, c.explosion);
    EXPECT_NEAR(impulse.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(impulse.y, c.expected.y, 1e-4f);
    EXPECT_NEAR(impulse.z, c.expected.z, 1e-4f);
    ragdoll->ToggleRagdoll(true, by, c.explosion);
    // No tick runs between the death and this read, so the joint has had no step in which to share
    // the momentum with the spine. For BulletJustShort the velocity is {0, 5, 5}, and times mass 2
    // that is {0, 10, 10}.
    Vector3 v = pelvis->velocity * pelvis->mass;
    EXPECT_NEAR(v.x, c.expected.x, 1e-4f) << "applied at once, as a change of momentum";
    EXPECT_NEAR(v.y, c.expected.y, 1e-4f);
    EXPECT_NEAR(v.z, c.expected.z, 1e-4f);
}

// The upward part is 10 for a bullet and 10 * 3 = 30 for an explosion. The horizontal part is 10
// along the attacker's forward at a distance of 0.5 as well as 5, and zero when the victim is
// behind. OwnTransform follows the victim's yaw of 90, hence +x.
INSTANTIATE_TEST_SUITE_P(Cases, DeathImpulse,
                         ::testing::Values(ImpulseCase{"BulletJustShort", {0, 1, -0.5f}, 0, false, false, {0, 10, 10}},
                                           ImpulseCase{
                                               "SameHitAsExplosion", {0, 1, -0.5f}, 0, false, true, {0, 30, 10}},
                                           ImpulseCase{"VictimBehindAttacker", {0, 1, 3}, 0, false, false, {0, 10, 0}},
                                           ImpulseCase{"VictimBehindExplosion", {0, 1, 3}, 0, false, true, {0, 30, 0}},
                                           ImpulseCase{"OwnTransform", {}, 0, true, false, {10, 10, 0}},
                                           ImpulseCase{"FromTheSide", {-5, 0, 0}, 90, false, false, {10, 10, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RagdollTest, DisappearingCorpseSinksAndIsSwitchedOffNearMinusThree) {
    ragdoll->disappear = true;
    unit->transform()->SetPosition({4, 0, 7});
    Tick();
    ragdoll->ToggleRagdoll(true, unit->transform(), false);
    float death = Time::time();
    RunUntil(death + 5.9f);
    EXPECT_EQ(unit->transform()->position().y, 0);
    RunUntil(death + 6.02f);
    float y0 = unit->transform()->position().y;
    EXPECT_LT(y0, 0);
    Tick();
    EXPECT_NEAR(y0 - unit->transform()->position().y, 2 * kFrame, 1e-4f) << "2 units per second";
    EXPECT_EQ(unit->transform()->position().x, 4);
    EXPECT_EQ(unit->transform()->position().z, 7);
    float y = 0;
    // The time limit ends the loop if the corpse is never switched off. Since y is read before
    // each tick, it ends as the last height seen while active, at most one frame's drop past -2.5.
    while (unit->activeSelf() && Time::time() < death + 10) {
        y = unit->transform()->position().y;
        Tick();
    }
    EXPECT_FALSE(unit->activeSelf());
    EXPECT_NEAR(Time::time(), death + 6 + 1.25f, 0.05f);
    EXPECT_LE(y, -2.5f);
    EXPECT_GT(y, -2.5f - 2 * kFrame - 1e-4f) << "switched off once within 0.5 of -3";
}

// A crate of two fragments under an inactive parent, and its intact look.
class PropTest : public CombatTest {
protected:
    // The crate stays inactive until its fields are filled, so activation and the first tick see
    // complete wiring.
    void SetUp() override {
        CombatTest::SetUp();
        GameObject* crate = Make("Crate", {0, 0, 0});
        crate->SetActive(false);
        prop = crate->AddComponent<PropController>();
        intact = crate->AddComponent<MeshRenderer>();
        shell = crate->AddComponent<BoxCollider>();
        obstacle = Make("Obstacle", {}, crate)->AddComponent<BoxCollider>();
        fragments = Make("Fragments", {}, crate);
        fragments->SetActive(false);
        whole = Make("Whole", {}, crate);
        // The order matters: Part(0) is the fragment at x = 1 and Part(1) the one at z = -2, and
        // the expected directions below rely on it.
        for (Vector3 at : {Vector3{1, 0, 0}, Vector3{0, 0, -2}}) {
            GameObject* f = Make("Piece", at, fragments);
            auto* rb = f->AddComponent<Rigidbody>();
            rb->useGravity = false;
            prop->rayfireParts.emplace_back(rb);
        }
        prop->_renderer = intact;
        prop->colliders = {shell};
        prop->force = 6;
        prop->enableParent = fragments;
        prop->disableParent = whole;
        prop->navMeshObstacle = obstacle;
        crate->SetActive(true);
        Tick();
    }
    Rigidbody* Part(int i) { return prop->rayfireParts[static_cast<size_t>(i)].get(); }
    void ExpectIntact() {
        EXPECT_TRUE(intact->enabled());
        EXPECT_TRUE(shell->enabled());
        EXPECT_FALSE(fragments->activeSelf());
        EXPECT_TRUE(whole->activeSelf());
        EXPECT_TRUE(obstacle->enabled());
    }
    void ExpectBroken() {
        EXPECT_FALSE(intact->enabled());
        EXPECT_FALSE(shell->enabled());
        EXPECT_TRUE(fragments->activeSelf());
        EXPECT_FALSE(whole->activeSelf());
        EXPECT_FALSE(obstacle->enabled());
    }
    PropController* prop = nullptr;
    MeshRenderer* intact = nullptr;
    BoxCollider* shell = nullptr;
    BoxCollider* obstacle = nullptr;
    GameObject* fragments = nullptr;
    GameObject* whole = nullptr;
};

TEST_F(PropTest, EnemyShotAndUnhittableHitChangeNothing) {
    EXPECT_EQ(prop->partsCount, 2);
    prop->Explode(true);
    ExpectIntact();
    prop->unhittable = true;
    prop->ExplodeWithHit(Make("Shot", {0, 0, -5})->transform());
    ExpectIntact();
}

// The offset puts the blast centre at {0, -1, 0}. Fragment 0 at {1, 0, 0} then flies along {1, 1,
// 0}, which at speed 6 is about {4.24, 4.24, 0}. The freeze is bracketed by 4.9 and 5.05 seconds.
TEST_F(PropTest, ExplodeThrowsFragmentsFromTheBlastCentreAndFreezesThemAfterFiveSeconds) {
    prop->offset = {0, -1, 0};
    prop->Explode(false);
    ExpectBroken();
    Vector3 away0 = Vector3{1, 1, 0}.normalized() * 6.0f;
    Vector3 away1 = Vector3{0, 1, -2}.normalized() * 6.0f;
    EXPECT_NEAR(Vector3::Distance(Part(0)->velocity, away0), 0, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(Part(1)->velocity, away1), 0, 1e-4f);
    RunFor(4.9f);
    EXPECT_FALSE(Part(0)->isKinematic);
    RunFor(0.15f);
    EXPECT_TRUE(Part(0)->isKinematic);
    EXPECT_TRUE(Part(1)->isKinematic);
}

// Both results fit a blast centre of {1, -1, 0}, two units below the shot. Fragment 0 lies
// straight above it and goes purely up; fragment 1 gets {0, 0, -2} - {1, -1, 0} = {-1, 1, -2} as
// its direction.
TEST_F(PropTest, HitThrowsFragmentsOutAndUpFromBelowTheHitter) {
    prop->ExplodeWithHit(Make("Shot", {1, 1, 0})->transform());
    ExpectBroken();
    EXPECT_NEAR(Vector3::Distance(Part(0)->velocity, Vector3{0, 6, 0}), 0, 1e-4f);
    Vector3 away1 = Vector3{-1, 1, -2}.normalized() * 6.0f;
    EXPECT_NEAR(Vector3::Distance(Part(1)->velocity, away1), 0, 1e-4f);
}

TEST_F(CombatTest, PieceFreezesFiveSecondsAfterTouchingTheGroundAndLetsGo) {
    GameObject* ground = Make("Ground", {0, -0.5f, 0});
    ground->SetTag("Ground");
    ground->AddComponent<BoxCollider>()->size = {20, 1, 20};
    GameObject* rock = Make("Rock", {5, 0, 0});
    rock->AddComponent<BoxCollider>()->size = {1, 1, 1};
    GameObject* piece = Make("Piece", {0, 2, 0});
    auto* rb = piece->AddComponent<Rigidbody>();
    auto* box = piece->AddComponent<BoxCollider>();
    box->size = {0.5f, 0.5f, 0.5f};
    piece->AddComponent<PieceController>();
    // The pending FreezeIt call is the sign that the piece has landed. The ground's top is at y =
    // 0 and the piece's underside starts at 1.75, so the limit only matters when no landing is
    // noticed.
    float until = Time::time() + 3;
    while (!piece->GetComponent<PieceController>()->IsInvoking("FreezeIt") && Time::time() < until) Tick();
    ASSERT_TRUE(piece->GetComponent<PieceController>()->IsInvoking("FreezeIt"));
    RunFor(4.9f);
    EXPECT_FALSE(rb->isKinematic);
    RunFor(0.2f);
    EXPECT_TRUE(rb->isKinematic);
    EXPECT_FALSE(box->enabled());
    // The component is looked up one tick after the freeze, which leaves room for a removal that
    // takes effect at the end of a frame.
    Tick();
    EXPECT_EQ(piece->GetComponent<PieceController>(), nullptr);
    EXPECT_TRUE(piece->activeSelf()) << "the fragment stays where it is";
}

}  // namespace
}  // namespace combat_test
