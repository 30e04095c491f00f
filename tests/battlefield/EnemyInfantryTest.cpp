// Enemy foot soldiers: the road rifleman who stands to fight the unit that engaged him, the rocket
// trooper who crosses the field steering round props, and the tower gunner at his post.
#include <vector>

#include "BattlefieldFixture.h"
#include "game/combat/HealthControllerEnemy.h"
#include "game/combat/PlayerBase.h"
#include "game/enemies/RiflemanControllerEnemy.h"
#include "game/enemies/RocketmanControllerEnemy.h"
#include "game/enemies/TowermanControllerEnemy.h"
#include "game/enemies/TowermanEnemySensor.h"
#include "platform/math/Quaternion.h"
#include "platform/render/ParticleSystem.h"

namespace battlefield_test {
namespace {

// Puts together enemy foot soldiers part by part and runs them against roads, bodies and props
// laid out in each test. The makers share MakeEnemy, which hands back an inactive object; they add
// the controller, link its parts and activate it last. Tests then act through AttackingState, tags
// and gameManager->mainGameIsRunning, and read positions, cooldowns and shot counts. Where several
// cases run in one scene, the old objects are switched off before the next case, or they would
// still be met by its rays and sensors.
constexpr int kPropsLayer = 12;
// SetLayer takes the index 12, while the ray masks take the bit, 1 << 12 = 4096. The two are not
// interchangeable.
constexpr int kPropsMask = 1 << kPropsLayer;
constexpr int kSoldierLayer = 6;

class EnemyInfantryTest : public BattlefieldTest {
protected:
    // An enemy root as the templates make it: tagged, with health and the state friendly sensors write.
    GameObject* MakeEnemy(const std::string& name, Vector3 position) {
        // Returned inactive on purpose: the caller must activate it, after the controller's fields
        // are filled.
        GameObject* go = MakeInactive(name, position);
        go->SetTag("Enemy");
        go->AddComponent<AttackingState>();
        auto* health = go->AddComponent<HealthControllerEnemy>();
        health->maxHealth = 100;
        health->enemyValue = 8;
        // Kinematic, so physics does not push or drop him and his place changes through his
        // controller alone.
        go->AddComponent<Rigidbody>()->isKinematic = true;
        auto* body = go->AddComponent<BoxCollider>();
        body->isTrigger = true;
        body->size = {0.8f, 1.8f, 0.8f};
        // Half of the height 1.8, so the box spans y from 0 to 1.8 above the root and the feet are
        // at the object's origin.
        body->center = {0, 0.9f, 0};
        return go;
    }
    RiflemanControllerEnemy* MakeRifleman(Vector3 position, float speed = 5) {
        GameObject* go = MakeEnemy("Rifleman", position);
        auto* r = go->AddComponent<RiflemanControllerEnemy>();
        r->speed = speed;
        r->turnSpeed = 5;
        r->shootTime = 1;
        GameObject* gun = Make("Gun", position + Vector3(0.25f, 1.4f, 0), go);
        r->gun = gun->transform();
        r->gunOutput = Make("Muzzle", position + Vector3(0.25f, 1.4f, 0.8f), gun)->transform();
        r->bulletManager = MakePool<BulletManagerEnemy>("EnemyBullets", 8);
        // Last, so that the controller starts with its gun, muzzle and pool in place.
        go->SetActive(true);
        return r;
    }
    RocketmanControllerEnemy* MakeRocketman(Vector3 position, Transform* player) {
        GameObject* go = MakeEnemy("Rocketman", position);
        auto* r = go->AddComponent<RocketmanControllerEnemy>();
        r->player = player;
        // A step per frame, not per second: ten frames move him 0.5 units.
        r->moveSpeed = 0.05f;
        r->turnSpeed = 5;
        // The first distance and angle serve the front ray, the second pair the two side rays. The
        // avoidance test relies on this: its front prop stands beyond the side rays' reach of 5.
        r->rayDis1 = 8;
        r->rayDis2 = 5;
        r->addingAngle1 = 50;
        r->addingAngle2 = 40;
        r->propLayer = kPropsMask;
        // What the line of fire can meet: layer 0, soldiers and props, 1 + 64 + 4096 = 4161.
        // Because scenery counts, a wall in front of the soldier blocks the shot. Steering looks
        // at propLayer, which holds props alone.
        r->layerMask = 1 | (1 << kSoldierLayer) | kPropsMask;
        GameObject* gun = Make("Gun", position + Vector3(0.3f, 1.5f, 0), go);
        r->gun = gun->transform();
        r->gunOutput = Make("Muzzle", position + Vector3(0.3f, 1.5f, 0.9f), gun)->transform();
        r->bulletManager = MakePool<BulletManagerEnemy>("Rockets", 3);
        GameObject* sensors = Make("Sensors", position + Vector3(0, 0.5f, 0.5f), go);
        r->frontSensor = Make("Front", position + Vector3(0, 0.5f, 0.5f), sensors)->transform();
        r->leftSensor = Make("Left", position + Vector3(-0.4f, 0.5f, 0.5f), sensors)->transform();
        r->rightSensor = Make("Right", position + Vector3(0.4f, 0.5f, 0.5f), sensors)->transform();
        // The side sensors fan out 35 degrees to either side, so their rays leave the front ray's
        // line and find props beside the path.
        r->leftSensor->SetRotation(Quaternion::Euler(0, -35, 0));
        r->rightSensor->SetRotation(Quaternion::Euler(0, 35, 0));
        go->SetActive(true);
        return r;
    }
    // A gunner whose sensor reaches `reach` units.
    TowermanControllerEnemy* MakeTowerman(Vector3 position, float reach) {
        GameObject* go = MakeEnemy("Towerman", position);
        auto* t = go->AddComponent<TowermanControllerEnemy>();
        t->spine = Make("Spine", position + Vector3(0, 1.4f, 0), go)->transform();
        t->laser = Make("Laser", position, go);
        t->shootParticle = t->spine->gameObject()->AddComponent<ParticleSystem>();
        t->shootParticle->playOnAwake = false;
        GameObject* sensorObject = Make("Sensor", position, go);
        auto* volume = sensorObject->AddComponent<SphereCollider>();
        volume->isTrigger = true;
        volume->radius = reach;
        auto* sensor = sensorObject->AddComponent<TowermanEnemySensor>();
        // Linked both ways: the sensor hands the soldier it meets to the controller, and the
        // controller closes and reopens the sensor's volume.
        sensor->controller = t;
        t->sensorCollider = volume;
        go->SetActive(true);
        return t;
    }
    // A friendly unit's body standing on the ground.
    GameObject* MakeSoldier(Vector3 position) {
        GameObject* go = MakeBody("Soldier", "Soldier", position);
        go->SetLayer(kSoldierLayer);
        go->GetComponent<BoxCollider>()->center = {0, 1, 0};
        return go;
    }
    GameObject* MakeProp(Vector3 position, Vector3 size = {1, 1, 1}) {
        GameObject* go = Make("Prop", position);
        go->SetLayer(kPropsLayer);
        go->AddComponent<BoxCollider>()->size = size;
        return go;
    }
    PlayerBase* MakeBase(Vector3 position) {
        GameObject* go = Make("Base", position);
        go->SetTag("Player");
        auto* volume = go->AddComponent<BoxCollider>();
        volume->isTrigger = true;
        // Two units deep, so the near face lies one unit before the base's position: for a base at
        // z = 3 it is at z = 2.
        volume->size = {6, 4, 2};
        auto* base = go->AddComponent<PlayerBase>();
        // One arrival costs 1 of 10, which brings healthAmount from 1 to 0.9.
        base->maxHealth = 10;
        return base;
    }
    // Makes the points children of one road object in walking order and installs it as the current
    // path. Tests lay the road before they make the rifleman. A second call replaces the earlier
    // road.
    void Road(std::initializer_list<Vector3> points) {
        GameObject* road = Make("Road");
        for (Vector3 p : points) Make("P", p, road);
        gameManager->paths1 = {road->transform()};
        gameManager->SetCurrentPath1();
    }
};

// Measures the body, not the gun, against the direction of the target; the shot depends on this
// angle.
float BodyAngleToAim(const RiflemanControllerEnemy& r) {
    return Quaternion::Angle(r.transform()->rotation(), Quaternion::LookRotation(r.targetDir));
}

TEST_F(EnemyInfantryTest, ARiflemanFiresOnlyWhenEngagedAndOnlyOnceHisBodyFacesTheTarget) {
    Road({{0, 0, 200}});
    auto* rifleman = MakeRifleman({0, 0, 0});
    GameObject* soldier = MakeSoldier({0, 0, 10});
    // At speed 5 half a second covers about 2.5 units, which is why the check below asks for more
    // than 2.
    RunFor(0.5f);
    EXPECT_EQ(Fired(*rifleman->bulletManager), 0) << "a soldier in front is no reason to fire until he is engaged";
    EXPECT_GT(rifleman->transform()->position().z, 2) << "he walks his road meanwhile";

    // Engaged from behind: the gun comes round long before the body does.
    soldier->transform()->SetPosition(rifleman->transform()->position() + Vector3(0, 0, -20));
    // Stands in for the friendly unit's sensor, which would write this state when it engages him.
    rifleman->attackingState->SetTarget(soldier->transform());
    Vector3 standing = rifleman->transform()->position();
    int shotFrame = -1;
    for (int frame = 0; frame < 120 && shotFrame < 0; ++frame) {
        Tick();
        // Both branches together pin the moment: frames without a shot must be at 5 degrees or
        // more, so the shot has to come in the first frame below that.
        if (Fired(*rifleman->bulletManager) > 0) {
            shotFrame = frame;
            EXPECT_LT(BodyAngleToAim(*rifleman), 5.0f);
        } else {
            EXPECT_GE(BodyAngleToAim(*rifleman), 5.0f) << "frame " << frame;
            // The cooldown goes on below zero, so he can fire at once when the body comes round.
            EXPECT_LT(rifleman->shootDelta, 0) << "the cooldown runs while he turns";
        }
    }
    // Fails both for a shot that came without a real turn and for no shot, where shotFrame is
    // still -1.
    ASSERT_GT(shotFrame, 5);
    EXPECT_FLOAT_EQ(rifleman->shootDelta, rifleman->shootTime);
    EXPECT_TRUE(rifleman->shootingStarted);
    EXPECT_LT(Vector3::Distance(rifleman->transform()->position(), standing), 1e-4f) << "he stands while he fights";

    // His target dies: he lets go and walks on from the next frame.
    soldier->SetTag("Untagged");
    Tick();
    EXPECT_FALSE(rifleman->attackingState->engaged);
    EXPECT_FALSE(rifleman->shootingStarted);
    // Ten frames at speed 5 are 10 * 5 / 60, about 0.83 units, comfortably past the 0.5 asked for.
    Tick(10);
    EXPECT_GT(Vector3::Distance(rifleman->transform()->position(), standing), 0.5f);
    EXPECT_EQ(Fired(*rifleman->bulletManager), 1);
}

TEST_F(EnemyInfantryTest, ARiflemanReleasedByHisTargetWalksOnOutOfHisFiringPose) {
    Road({{0, 0, 200}});
    auto* rifleman = MakeRifleman({0, 0, 0});
    auto* animator = rifleman->gameObject()->AddComponent<Animator>();
    // The test looks at the two flags alone, so a single state without transitions is enough.
    animator->controller = Controller(R"({"parameters": [{"name": "isRunning", "type": "bool"},
        {"name": "isShooting", "type": "bool"}], "defaultState": "Idle", "states": [{"name": "Idle", "length": 1}]})");
    rifleman->animator = animator;
    GameObject* soldier = MakeSoldier({0, 0, 10});
    Tick();
    rifleman->attackingState->SetTarget(soldier->transform());
    Tick(3);
    EXPECT_TRUE(animator->GetBool("isShooting"));
    EXPECT_FALSE(animator->GetBool("isRunning"));
    // Naming the very target he is engaged with releases him. The soldier keeps his tag, so this
    // is a release without a death, and here the walk resumes in the next frame, not one later.
    rifleman->attackingState->CheckTarget(soldier->transform());
    Vector3 standing = rifleman->transform()->position();
    Tick();
    EXPECT_FALSE(rifleman->shootingStarted);
    EXPECT_FALSE(animator->GetBool("isShooting"));
    EXPECT_TRUE(animator->GetBool("isRunning"));
    EXPECT_GT(rifleman->transform()->position().z, standing.z) << "and walks in the same frame";
}

TEST_F(EnemyInfantryTest, ARiflemanPastTheEndOfHisRoadHeadsForTheBase) {
    Road({{0, 0, 4}, {0, 0, 8}});
    // Well off the road: 8 units of road and about 12.6 more to the base take some 4.1 s at speed
    // 5, inside the 6 s that are run.
    PlayerBase* base = MakeBase({12, 0, 12});
    base->GetComponent<BoxCollider>()->SetEnabled(false);  // only the way there is looked at
    auto* rifleman = MakeRifleman({0, 0, 0});
    float nearest = 1e9f;
    for (int i = 0; i < 60 * 6; ++i) {
        Tick();
        // Two waypoints have the indices 0 and 1; 2 means the road is done and must not grow
        // further, or it would point outside the path.
        ASSERT_LE(rifleman->waypointIndex, 2) << "the index never runs past the road";
        // The minimum is kept because, with the base's trigger off, nothing ends his walk there
        // and the last frame may not be the closest.
        nearest =
            std::min(nearest, Vector3::Distance(rifleman->transform()->position(), base->transform()->position()));
    }
    EXPECT_EQ(rifleman->waypointIndex, 2);
    EXPECT_LT(nearest, 2.0f);
}

TEST_F(EnemyInfantryTest, ARiflemanAtTheBaseIsSpentOnItAndTheBaseTakesOneOnlyWhileTheLevelRuns) {
    for (bool running : {true, false}) {
        SCOPED_TRACE(running ? "level running" : "level over");
        gameManager->mainGameIsRunning = running;
        Road({{0, 0, 50}});
        // Made anew for each case, so healthAmount starts from 1 both times.
        PlayerBase* base = MakeBase({0, 0, 3});
        int coins = gameManager->coinCount;
        auto* rifleman = MakeRifleman({0, 0, 0});
        // He has about 1.6 units to walk before his box meets the trigger, roughly 20 frames, so
        // 60 are ample.
        for (int i = 0; i < 60 && !rifleman->healthController->isDead; ++i) Tick();
        ASSERT_TRUE(rifleman->healthController->isDead);
        EXPECT_FLOAT_EQ(base->healthAmount, running ? 0.9f : 1.0f);
        // The reward of 8 is paid in both cases; the running flag decides only about the damage to
        // the base.
        EXPECT_EQ(gameManager->coinCount, coins + 8);
        Tick();
        EXPECT_TRUE(rifleman->triggerDeath);
        EXPECT_FALSE(rifleman->thisCollider->enabled()) << "a dead man touches nothing";
        base->gameObject()->SetActive(false);
        rifleman->gameObject()->SetActive(false);
    }
}

TEST_F(EnemyInfantryTest, ARocketTrooperFiresOnTheFirstFrameHisLineOfFireMeetsASoldier) {
    GameObject* target = MakeSoldier({0, 0, 20});
    GameObject* wall = MakeBody("Wall", "Untagged", {0, 1, 10});
    // Four units high and wide and standing halfway, so the line from the muzzle to the soldier
    // has to pass through it.
    wall->GetComponent<BoxCollider>()->size = {4, 4, 1};
    auto* trooper = MakeRocketman({0, 0, 0}, target->transform());
    RunFor(1);
    EXPECT_TRUE(trooper->shootingStarted) << "within 30 units he fires, he does not walk";
    EXPECT_EQ(Fired(*trooper->bulletManager), 0) << "the wall is first on his line of fire";
    // Unlike the road rifleman's, this cooldown does not run below zero while the shot is
    // withheld. It waits at 0, which lets the rocket go in the first clear frame.
    EXPECT_FLOAT_EQ(trooper->shootDelta, 0) << "and his cooldown stands still";

    wall->SetActive(false);
    Tick();
    EXPECT_EQ(Fired(*trooper->bulletManager), 1);
    EXPECT_FLOAT_EQ(trooper->shootDelta, trooper->shootTime);
    RunFor(1);
    EXPECT_EQ(Fired(*trooper->bulletManager), 1) << "then one rocket per shootTime";
}

TEST_F(EnemyInfantryTest, ARocketTrooperKeepsHisStateInsideTheBandBetween30And32) {
    struct Case {
        const char* name;
        bool wasApproaching;
        bool approaches;
    };
    for (Case c : {Case{"approaching", true, true}, Case{"firing", false, false}}) {
        SCOPED_TRACE(c.name);
        GameObject* target = MakeSoldier({0, 0, 31});
        auto* trooper = MakeRocketman({0, 0, 0}, target->transform());
        // Sets the earlier state by hand, because at 31 units the distance alone does not decide:
        // below 30 he would fire, beyond 32 he would approach.
        trooper->gettingCloser = c.wasApproaching;
        trooper->shootingStarted = !c.wasApproaching;
        // Five steps of 0.05 make 0.25 units, enough to pass the 0.1 check and still leave him
        // inside the band at 30.75.
        Tick(5);
        EXPECT_EQ(trooper->transform()->position().z > 0.1f, c.approaches);
        EXPECT_EQ(trooper->gettingCloser, c.wasApproaching);
        trooper->gameObject()->SetActive(false);
        target->SetActive(false);
    }
}

TEST_F(EnemyInfantryTest, ARocketTrooperWalksAFixedStepPerFrameButNotWhilePausedOrStopped) {
    struct Case {
        const char* name;
        float timeScale;
        bool running;
        bool walks;
    };
    for (Case c :
         {Case{"playing", 1, true, true}, Case{"paused", 0, true, false}, Case{"level stopped", 1, false, false}}) {
        SCOPED_TRACE(c.name);
        Time::SetTimeScale(1);
        GameObject* target = MakeSoldier({0, 0, 100});
        auto* trooper = MakeRocketman({0, 0, 0}, target->transform());
        // One frame passes before z is noted, so that start-up does not count among the ten
        // measured steps.
        Tick();
        float z = trooper->transform()->position().z;
        // A fixed step does not shrink with the time scale, so standing still at scale 0 has to be
        // checked separately.
        Time::SetTimeScale(c.timeScale);
        gameManager->mainGameIsRunning = c.running;
        Tick(10);
        EXPECT_NEAR(trooper->transform()->position().z - z, c.walks ? 10 * trooper->moveSpeed : 0, 1e-3f);
        // Time scale and running flag are shared, so they are put back before the next case builds
        // its objects.
        Time::SetTimeScale(1);
        gameManager->mainGameIsRunning = true;
        trooper->gameObject()->SetActive(false);
        target->SetActive(false);
    }
}

TEST_F(EnemyInfantryTest, PropAvoidanceLetsTheRightRayWinOverTheLeftAndTheLeftOverTheFront) {
    struct Case {
        const char* name;
        bool front, left, right;
        float goal;
    };
    // The goals replace one another and are not added: with all three rays blocked the result is
    // -40, not 50 + 40 - 40 = 50.
    const Case cases[] = {
        {"nothing ahead", false, false, false, 0}, {"front", true, false, false, 50},
        {"left", false, true, false, 40},          {"right", false, false, true, -40},
        {"front and left", true, true, false, 40}, {"front, left and right", true, true, true, -40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* target = MakeSoldier({0, 0, 100});
        auto* trooper = MakeRocketman({0, 0, 0}, target->transform());
        gameManager->mainGameIsRunning = false;  // only the steering step runs, by hand
        std::vector<GameObject*> props;
        auto along = [&](Transform* sensor, float distance) {
            // Puts the prop on the sensor's own axis, so that ray is sure to meet it, whatever way
            // the sensor is turned.
            return sensor->position() + sensor->forward() * distance;
        };
        // A prop one unit deep at 6 begins at 5.5, within the front reach of 8; the side props at
        // 3 begin near 2.5, within 5.
        if (c.front) props.push_back(MakeProp(along(trooper->frontSensor.get(), 6)));
        if (c.left) props.push_back(MakeProp(along(trooper->leftSensor.get(), 3)));
        if (c.right) props.push_back(MakeProp(along(trooper->rightSensor.get(), 3)));
        Tick();
        // Called exactly once after the Tick, since the angle check below describes a single step
        // from 0.
        trooper->AvoidProps();
        EXPECT_EQ(trooper->avoidingProp, c.front || c.left || c.right);
        EXPECT_FLOAT_EQ(trooper->addingAngle, c.goal);
        // One step covers the fraction kFrame * avoidingSpeed of the gap to the goal, and from 0
        // that gap is the goal itself.
        EXPECT_NEAR(trooper->currentAddingAngle, c.goal * kFrame * trooper->avoidingSpeed, 1e-4f);
        for (GameObject* p : props) p->SetActive(false);
        trooper->gameObject()->SetActive(false);
        target->SetActive(false);
        gameManager->mainGameIsRunning = true;
    }
}

TEST_F(EnemyInfantryTest, PastThePropTheSteeringRelaxesFiveTimesSlowerAndKeepsItsGoal) {
    GameObject* target = MakeSoldier({0, 0, 100});
    auto* trooper = MakeRocketman({0, 0, 0}, target->transform());
    gameManager->mainGameIsRunning = false;
    // Goal and current angle differ, so the result shows where the steering heads: from -20 it
    // must move towards 0, not towards the kept goal of -40. The step is a fifth of the usual one.
    trooper->addingAngle = -40;
    trooper->currentAddingAngle = -20;
    Tick();
    trooper->AvoidProps();
    EXPECT_FALSE(trooper->avoidingProp);
    EXPECT_FLOAT_EQ(trooper->addingAngle, -40);
    EXPECT_NEAR(trooper->currentAddingAngle, -20 + 20 * kFrame * trooper->avoidingSpeed * 0.2f, 1e-4f);
}

TEST_F(EnemyInfantryTest, ATowerGunnerLocksTheFirstSoldierAndHoldsFireWhileTheLevelIsStopped) {
    auto* gunner = MakeTowerman({0, 0, 0}, 10);
    gameManager->mainGameIsRunning = false;
    GameObject* first = MakeSoldier({0, 0, 6});
    // Far outside the reach of 10, so there is no doubt which soldier enters first.
    GameObject* second = MakeSoldier({40, 0, 0});
    RunFor(0.5f);
    // About 8.5 units away and so within reach, but the volume closed when the first soldier was
    // locked, and he goes unnoticed.
    second->transform()->SetPosition({6, 0, 6});
    RunFor(0.5f);
    EXPECT_TRUE(gunner->soldierIsNear);
    EXPECT_EQ(gunner->shootingTarget.get(), first->transform()) << "the first to enter is locked";
    EXPECT_FALSE(gunner->sensorCollider->enabled());
    EXPECT_FLOAT_EQ(gunner->shootDelta, 0) << "no countdown while the level stands still";
    EXPECT_FALSE(gunner->shootParticle->isPlaying());

    gameManager->mainGameIsRunning = true;
    Tick();
    // The countdown stood at 0 through the pause, so the shot is due at once and the cooldown is
    // then set to its full length.
    EXPECT_FLOAT_EQ(gunner->shootDelta, gunner->shootTime) << "the first shot goes in the first running frame";
    EXPECT_TRUE(gunner->shootParticle->isPlaying());

    // Out of reach the lock holds but the gunner waits; back in, he fires again.
    gunner->shootingDistance = 3;
    float delta = gunner->shootDelta;
    Tick(30);
    EXPECT_FLOAT_EQ(gunner->shootDelta, delta);
    EXPECT_EQ(gunner->shootingTarget.get(), first->transform());
    gunner->shootingDistance = 40;
    Tick();
    EXPECT_LT(gunner->shootDelta, delta);

    // Only once the locked one is untagged does the sensor open and find the next.
    first->SetTag("Untagged");
    // The lock is dropped in this frame and the volume reopens; finding the second soldier, who
    // still stands inside it, takes the frames after.
    Tick();
    EXPECT_FALSE(gunner->soldierIsNear);
    EXPECT_TRUE(gunner->sensorCollider->enabled());
    RunFor(0.2f);
    EXPECT_EQ(gunner->shootingTarget.get(), second->transform());
}

TEST_F(EnemyInfantryTest, ADeadTowerGunnerSwitchesHisLaserOffAndFiresNoMore) {
    auto* gunner = MakeTowerman({0, 0, 0}, 10);
    MakeSoldier({0, 0, 6});
    RunFor(0.5f);
    // Ten times his health of 100, so one call kills him. His own transform merely fills the place
    // of the one who struck.
    gunner->healthController->ReduceHealth(1000, gunner->transform(), false);
    Tick();
    EXPECT_TRUE(gunner->triggerDeath);
    EXPECT_FALSE(gunner->laser->activeSelf());
    float delta = gunner->shootDelta;
    RunFor(2);
    // The soldier is still within reach, so a living gunner would have gone on counting and
    // firing; the unchanged value shows that the countdown has stopped.
    EXPECT_FLOAT_EQ(gunner->shootDelta, delta);
}

}  // namespace
}  // namespace battlefield_test
