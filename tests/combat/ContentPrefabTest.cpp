/*
 * Clones the shipped combat prefabs into the test battlefield and runs them for real game time, so
 * it checks the wiring in the content as well as the code. The fixture loads the project before
 * each test and makes it the active database. Place then copies a prefab into the scene, and the
 * test acts on it and lets frames pass. The last test repeats one body over five soldier prefabs,
 * for the hand-over from clip to ragdoll.
 */
#include "CombatFixture.h"
#include "game/combat/BulletManagerSoldier.h"
#include "game/combat/MineController.h"
#include "game/combat/PropController.h"
#include "game/combat/RagdollManager.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/scene/ContentDatabase.h"

namespace combat_test {
namespace {

// The game's own combat prefabs, cloned into a test battlefield.
class CombatPrefabTest : public CombatTest {
protected:
    // The base comes first because it registers the component types and makes the scene, which
    // loading and the audio system need. A failed load is fatal, so the test body is then skipped.
    void SetUp() override {
        CombatTest::SetUp();
        ASSERT_TRUE(db.LoadProject());
        ContentDatabase::SetActive(&db);
        // The game scene's music makes the sound system at load; a system first made inside a
        // physics step's contact report would be added while the scene walks its systems.
        scene_->GetSystem<AudioSystem>();
    }
    // The scene is cleared while the database is still active. The active pointer is then reset,
    // because db dies with this fixture and would leave it dangling.
    void TearDown() override {
        CombatTest::TearDown();
        ContentDatabase::SetActive(nullptr);
    }
    // A missing prefab is recorded as a failure and returned as null, so the caller must assert on
    // the result before using it. The database keeps its template, and the scene receives a copy.
    GameObject* Place(const std::string& prefab, Vector3 at = {}) {
        GameObject* t = db.Prefab(prefab);
        EXPECT_NE(t, nullptr) << prefab;
        if (!t) return nullptr;
        return scene_->Instantiate(*t, at, Quaternion::identity());
    }
    ContentDatabase db{ROADHOLD_CONTENT_DIR};
};

TEST_F(CombatPrefabTest, SoldierBulletsBuildTheirRingAndKillWithBloodAndSparks) {
    GameObject* pool = Place("combat/bullets/soldier_bullets");
    ASSERT_NE(pool, nullptr);
    auto* bullets = pool->GetComponent<BulletManagerSoldier>();
    // Gives the pool time to fill before its size is checked.
    RunFor(1.5f);
    ASSERT_EQ(bullets->bullets.size(), 60u);
    HealthControllerEnemy* enemy = MakeEnemy("Rifleman", {0, 1, 20});
    // Two shots of 100 against 200 health: both must cross the 20 units and hit within 0.6 s, or
    // the enemy lives. Each hit takes one spark and one blood effect, which brings both indexes to
    // 2.
    enemy->maxHealth = 200;
    GameObject* muzzle = Make("Muzzle", {0, 1, 0});
    bullets->ShootWithTheDamage(enemy->transform(), muzzle->transform(), 100);
    bullets->ShootWithTheDamage(enemy->transform(), muzzle->transform(), 100);
    RunFor(0.6f);
    EXPECT_TRUE(enemy->isDead);
    auto* sparks = pool->transform()->Find("Impacts")->GetComponent<Enabler>();
    auto* blood = pool->transform()->Find("Hits")->GetComponent<Enabler>();
    EXPECT_EQ(sparks->index, 2);
    EXPECT_EQ(blood->index, 2);
    RunFor(1);
    for (const auto& s : sparks->objects) EXPECT_FALSE(s->activeSelf()) << "effects end by themselves";
}

TEST_F(CombatPrefabTest, MineBlastKillsTheEnemyThatSetsItOff) {
    GameObject* set = Place("combat/munitions/mine", {3, 0, 3});
    ASSERT_NE(set, nullptr);
    RunFor(0.5f);
    // Appears right on top of the mine after it has lain for half a second with nobody near.
    HealthControllerEnemy* enemy = MakeEnemy("Tank", {3, 1, 3});
    RunFor(0.3f);
    EXPECT_FALSE(set->transform()->Find("Mine")->gameObject()->activeSelf());
    EXPECT_TRUE(enemy->isDead);
}

TEST_F(CombatPrefabTest, InfantryRagdollLivesStillDiesLooseAndSinksAway) {
    GameObject* model = Place("combat/ragdoll/infantry", {0, 0, 0});
    ASSERT_NE(model, nullptr);
    Tick();
    auto* ragdoll = model->GetComponent<RagdollManager>();
    ASSERT_EQ(ragdoll->ragBodies.size(), 7u);
    for (const auto& rb : ragdoll->ragBodies) EXPECT_TRUE(rb->isKinematic);
    // Stands one unit behind the model and is not rotated, so its heading is +z. That is why the
    // hips are expected at a larger z half a second later.
    GameObject* bullet = Make("Bullet", {0, 1, -1});
    ragdoll->ToggleRagdoll(true, bullet->transform(), false);
    Vector3 hips = ragdoll->pelvisRb->transform()->position();
    RunFor(0.5f);
    EXPECT_GT(ragdoll->pelvisRb->transform()->position().z, hips.z) << "thrown along the bullet's heading";
    RunFor(9);
    EXPECT_FALSE(model->activeSelf());
}

TEST_F(CombatPrefabTest, CrateBreaksIntoFragments) {
    GameObject* crate = Place("combat/props/crate", {0, 0, 0});
    ASSERT_NE(crate, nullptr);
    auto* prop = crate->GetComponent<PropController>();
    EXPECT_EQ(prop->partsCount, 4);
    prop->Explode(false);
    // Checked without running a frame, so Explode has to show the fragments within the call
    // itself.
    EXPECT_TRUE(crate->transform()->Find("Fragments")->gameObject()->activeSelf());
    RunFor(5.1f);
    // After 5.1 s each part must be kinematic, so that physics no longer moves the debris.
    for (const auto& part : prop->rayfireParts) EXPECT_TRUE(part->isKinematic);
}

// The soldiers' clips move their ragdoll's bones while they live; at death the ragdoll must take
// the body from the clip (switch his animator off), or the clip holds the dead man in its pose.
class SoldierClipTest : public CombatPrefabTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SoldierClipTest, TheClipMovesTheLivingAndHandsTheDeadToTheRagdoll) {
    GameObject* soldier = Place(GetParam(), {0, 0, 0});
    ASSERT_NE(soldier, nullptr);
    Tick();
    Transform* leg = soldier->transform()->Find("Model/LeftLeg");
    Transform* arm = soldier->transform()->Find("Model/RightArm");
    ASSERT_NE(leg, nullptr);
    ASSERT_NE(arm, nullptr);
    Quaternion legAt = leg->localRotation(), armAt = arm->localRotation();
    RunFor(0.3f);
    // Either limb is enough, since a clip need not move both. The half degree keeps rounding from
    // counting as movement.
    EXPECT_TRUE(Quaternion::Angle(legAt, leg->localRotation()) > 0.5f ||
                Quaternion::Angle(armAt, arm->localRotation()) > 0.5f)
        << "no part moved in the clip";

    auto* ragdoll = soldier->transform()->Find("Model")->GetComponent<RagdollManager>();
    ASSERT_NE(ragdoll, nullptr);
    GameObject* bullet = Make("Bullet", {0, 1, -1});
    ragdoll->ToggleRagdoll(true, bullet->transform(), false);
    // The ragdoll sits on the child "Model" while the animator is on the soldier above it, so
    // ToggleRagdoll has to reach beyond its own object.
    EXPECT_FALSE(soldier->GetComponent<Animator>()->enabled()) << "the clip still drives the dead body";
    Quaternion legDead = leg->localRotation();
    RunFor(0.3f);
    Vector3 legNow = leg->localPosition();
    RunFor(0.1f);
    // Any one sign of movement will do: the leg shifting during the last 0.1 s, the leg turned by
    // more than half a degree since death, or the hips sunk below 0.9.
    EXPECT_TRUE(leg->localPosition() != legNow || Quaternion::Angle(legDead, leg->localRotation()) > 0.5f ||
                ragdoll->pelvisRb->transform()->position().y < 0.9f)
        << "the body does not move under the killing blow";
}

INSTANTIATE_TEST_SUITE_P(Shipped, SoldierClipTest,
                         ::testing::Values("army/rifleman", "army/rocketman", "army/flameguy", "enemies/rifleman",
                                           "enemies/rocketman"));

}  // namespace
}  // namespace combat_test
