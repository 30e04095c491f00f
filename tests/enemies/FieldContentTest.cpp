// The shipped jeep and helicopter templates against the shipped rifleman, on a real ground.
#include "game/combat/HealthController.h"
#include "game/combat/HealthControllerEnemy.h"
#include "game/enemies/HelicopterControllerEnemy.h"
#include "game/enemies/HummerControllerEnemy.h"
#include "platform/physics/LayerMask.h"
#include "support/ContentFixture.h"

namespace battlefield_test {
namespace {

// A flat ground wide enough for vehicles that roam off the roads.
class FieldContentTest : public ShippedContentTest {
protected:
    // A fatal failure in the base SetUp only returns from that function, so it has to be checked
    // here before the scene is used. The box is 1 high and centred at -0.5, which puts its top at
    // y = 0.
    void SetUp() override {
        ShippedContentTest::SetUp();
        if (HasFatalFailure()) return;
        GameObject* ground = Make("Ground", {0, -0.5f, 0});
        ground->SetLayer(LayerMask::NameToLayer("Ground"));
        ground->SetTag("Ground");
        ground->AddComponent<BoxCollider>()->size = {400, 1, 400};
    }
};

TEST_F(FieldContentTest, AJeepHuntsARiflemanAndTheRiflemenShootItToAWreck) {
    GameObject* go = Place("enemies/hummer", {0, 0, 40}, Quaternion::Euler(0, 180, 0));
    auto* jeep = go->GetComponent<HummerControllerEnemy>();
    // One rifleman stands alone at first, 28 units in front of the jeep, so there is no doubt
    // which target it picks. The other two come only after the jeep has been seen to hit him.
    GameObject* first = Place("army/rifleman", {0, 0, 12});
    auto* firstHealth = first->GetComponent<HealthController>();
    RunFor(6);
    EXPECT_TRUE(jeep->engaged);
    EXPECT_EQ(jeep->shootingTarget.get(), first->transform());
    EXPECT_LT(firstHealth->healthAmount, 1) << "the jeep's shots hit";
    Place("army/rifleman", {6, 0, 10});
    Place("army/rifleman", {-6, 0, 10});
    // The loop ends at the death or after 7200 ticks. The assertion behind it turns a fight that
    // never finishes into a failure instead of a hang.
    for (int i = 0; i < 60 * 120 && !jeep->triggerDeath; ++i) Tick();
    ASSERT_TRUE(jeep->triggerDeath);
    RunFor(6);
    EXPECT_TRUE(go->activeSelf()) << "the wreck stays";
    EXPECT_EQ(go->tag(), "Untagged");
    EXPECT_TRUE(jeep->rb->isKinematic);
    EXPECT_GT(go->transform()->position().y, -1) << "the wreck rests on the ground";
}

TEST_F(FieldContentTest, AHelicopterTakesOffHoversOverTheRiflemenAndIsShotDown) {
    GameObject* go = Place("enemies/helicopter", {0, 0, 60}, Quaternion::Euler(0, 180, 0));
    auto* heli = go->GetComponent<HelicopterControllerEnemy>();
    // The sensor's scale times 0.55 is its firing distance. If that were below the climb height, a
    // helicopter hovering straight above a unit would still be too far away to shoot.
    EXPECT_GT(heli->sensorCollider->transform()->lossyScale().x * 0.55f, heli->climbHeight)
        << "it must come within firing distance of a unit below";
    for (float x : {-5.0f, 0.0f, 5.0f}) Place("army/rifleman", {x, 0, 5});
    RunFor(8);
    EXPECT_TRUE(heli->onAir) << "spun up and climbed within seconds";
    // Waiting for the grounded state covers both the fight and the fall, so the death flag is
    // checked only afterwards.
    for (int i = 0; i < 60 * 90 && !heli->isGrounded; ++i) Tick();
    EXPECT_TRUE(heli->triggerDeath) << "the riflemen saw it overhead and shot it down";
    EXPECT_TRUE(heli->isGrounded);
    RunFor(4);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(go->tag(), "Untagged");
}

}  // namespace
}  // namespace battlefield_test
