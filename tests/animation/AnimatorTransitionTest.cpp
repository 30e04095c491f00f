/*
 * Checks how an animator picks its state from parameters, exit times and triggers. Setters only
 * store a value, and the next frame evaluates the transitions and then advances the clip, so the
 * tests alternate setter calls with frames and read the current state. Most share the rifleman
 * controller, while the test for transitions from any state brings its own. The last two tests
 * cover misused names and what survives deactivation.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AnimatorFixture.h"

namespace platform::animationtest {
namespace {

// A rifleman: runs while "isRunning", shoots while "isShooting" (only when standing), and
// throws a grenade on "throw" from idle only.
const char* kRifleman = R"({
    "parameters": [ { "name": "isRunning", "type": "bool" }, { "name": "isShooting", "type": "bool" },
                    { "name": "throw", "type": "trigger" }, { "name": "speed", "type": "float", "default": 1 } ],
    "defaultState": "Idle",
    "states": [
        { "name": "Run", "length": 0.8, "loop": true },
        { "name": "Idle", "length": 2, "loop": true },
        { "name": "Shoot", "length": 0.5, "loop": true },
        { "name": "Throw", "length": 1 },
        { "name": "Sprint", "length": 0.5, "loop": true } ],
    "transitions": [
        { "from": "Idle", "to": "Run", "conditions": [ { "parameter": "isRunning" } ] },
        { "from": "Run", "to": "Idle", "conditions": [ { "parameter": "isRunning", "is": false } ] },
        { "from": "Run", "to": "Sprint", "conditions": [ { "parameter": "speed", "greater": 2 } ] },
        { "from": "Sprint", "to": "Run", "conditions": [ { "parameter": "speed", "less": 2 } ] },
        { "from": "Idle", "to": "Shoot", "conditions": [ { "parameter": "isShooting" }, { "parameter": "isRunning", "is": false } ] },
        { "from": "Shoot", "to": "Idle", "exitTime": 1, "conditions": [ { "parameter": "isShooting", "is": false } ] },
        { "from": "Idle", "to": "Throw", "conditions": [ { "parameter": "throw" } ] },
        { "from": "Throw", "to": "Idle", "exitTime": 1 } ] })";

TEST_F(AnimatorTest, BoolsAndFloatsPickTheStateAtTheNextFrame) {
    Animator* a = Animate(kRifleman);
    EXPECT_EQ(a->currentStateName(), "Idle") << "the default state, not the first one";
    EXPECT_EQ(a->GetFloat("speed"), 1.0f);
    a->SetBool("isRunning", true);
    EXPECT_TRUE(a->GetBool("isRunning"));
    EXPECT_EQ(a->currentStateName(), "Idle");
    Frames(1);
    EXPECT_EQ(a->currentStateName(), "Run");
    a->SetFloat("speed", 3);
    Frames(1);
    EXPECT_EQ(a->currentStateName(), "Sprint");
    // Both values change before one frame. Sprint leaves for Run because 1 is less than 2, and
    // isShooting stays set without effect because Run has no transition that reads it.
    a->SetFloat("speed", 1);
    a->SetBool("isShooting", true);
    Frames(1);
    EXPECT_EQ(a->currentStateName(), "Run");
    Frames(5);
    EXPECT_EQ(a->currentStateName(), "Run") << "no shooting on the run";
    a->SetBool("isRunning", false);
    // The first frame goes from Run to Idle and the second from Idle to Shoot, as isShooting is
    // still true.
    Frames(2);
    EXPECT_EQ(a->currentStateName(), "Shoot") << "one transition per frame: Run, Idle, then Shoot";
}

TEST_F(AnimatorTest, AnExitTimeWaitsForItsPointInTheLoopAndCarriesTheRestOfTheStep) {
    Animator* a = Animate(kRifleman);
    a->SetBool("isShooting", true);
    // The first frame enters Shoot and spends its full step there, so the clip stands at 11 times
    // 0.03, or 0.33 s.
    Frames(11, 0.03f);
    ASSERT_EQ(a->currentStateName(), "Shoot");
    a->SetBool("isShooting", false);
    Frames(5, 0.03f);  // 0.48 s into the 0.5 s burst
    EXPECT_EQ(a->currentStateName(), "Shoot") << "the burst plays to its end";
    // The step ends at 0.51 s, so the exit at 0.5 s is crossed with 0.01 s left over.
    Frames(1, 0.03f);
    EXPECT_EQ(a->currentStateName(), "Idle");
    // Multiplying by Idle's length of 2 s turns the normalized time back into seconds.
    EXPECT_NEAR(a->normalizedTime() * 2.0f, 0.01f, 1e-4f) << "the step's time beyond the exit went on in Idle";
}

TEST_F(AnimatorTest, ATriggerIsConsumedByItsTransitionAndWaitsUntilOneAllowsIt) {
    Animator* a = Animate(kRifleman);
    a->SetTrigger("throw");
    Frames(1);
    EXPECT_EQ(a->currentStateName(), "Throw");
    // Covers the 1 s throw and a few frames of Idle, in which a trigger that was still set would
    // start another throw.
    RunFor(1.1f);
    EXPECT_EQ(a->currentStateName(), "Idle") << "consumed: it does not throw again";

    a->SetBool("isRunning", true);
    Frames(1);
    a->SetTrigger("throw");
    Frames(10);
    EXPECT_EQ(a->currentStateName(), "Run") << "no transition from Run takes the trigger";
    a->SetBool("isRunning", false);
    // One frame to leave Run and one for Idle to take the trigger that has been waiting since.
    Frames(2);
    EXPECT_EQ(a->currentStateName(), "Throw") << "the waiting trigger fires once back in Idle";

    // Lets the throw finish so that Idle, the one state that reacts to this trigger, is current
    // again for the reset check.
    RunFor(1.1f);
    a->SetTrigger("throw");
    a->ResetTrigger("throw");
    Frames(3);
    EXPECT_EQ(a->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, AnyStateTransitionsComeFirstAndOnlyRestartTheirStateWhenAsked) {
    Animator* a = Animate(R"({
        "parameters": [ { "name": "hit", "type": "trigger" }, { "name": "dead", "type": "bool" } ],
        "states": [ { "name": "Idle", "length": 1, "loop": true }, { "name": "Flinch", "length": 1 }, { "name": "Die", "length": 1 } ],
        "transitions": [
            { "from": "Idle", "to": "Flinch", "conditions": [ { "parameter": "hit" } ] },
            { "from": "any", "to": "Die", "conditions": [ { "parameter": "dead" } ] },
            { "from": "any", "to": "Flinch", "conditions": [ { "parameter": "hit" } ], "toSelf": true } ] })");
    a->SetTrigger("hit");
    a->SetBool("dead", true);
    Frames(1);
    EXPECT_EQ(a->currentStateName(), "Die") << "before Idle's own transition, listed first";
    // Die was entered through the bool, so the hit trigger is still waiting. Left set, it would
    // move the animator on to Flinch in the next frame.
    a->ResetTrigger("hit");
    Frames(30);
    EXPECT_EQ(a->currentStateName(), "Die");
    // The frame that entered Die counts as well: 1 + 30 frames of 1/60 s in a 1 s clip.
    EXPECT_NEAR(a->normalizedTime(), 31.0f / 60.0f, 1e-4f) << "a bool that stays true does not restart its state";
    a->SetBool("dead", false);
    a->SetTrigger("hit");
    Frames(1);
    EXPECT_EQ(a->currentStateName(), "Flinch");
    Frames(20);
    a->SetTrigger("hit");
    Frames(1);
    // The restarting frame still advances the clip by its own step, so the time is 1/60 and not
    // 22/60.
    EXPECT_NEAR(a->normalizedTime(), 1.0f / 60.0f, 1e-4f) << "toSelf lets a hit restart the flinch";
}

TEST_F(AnimatorTest, MisusedParametersWarnOnceAndChangeNothing) {
    Animator* a = Animate(kRifleman);
    for (int i = 0; i < 3; ++i) {
        // The first name is misspelled and the second belongs to a trigger. Repeating both three
        // times shows that a warning is not logged again for the same mistake.
        a->SetBool("isRuning", true);
        a->SetBool("throw", true);
    }
    EXPECT_FALSE(a->GetBool("throw"));
    Frames(2);
    EXPECT_EQ(a->currentStateName(), "Idle");
    int unknown = 0, wrongType = 0;
    for (const auto& line : Debug::lines()) {
        // Adds 1 for a line that matches the whole text, so the wording, the object name and the
        // controller name are all part of the check.
        unknown += line.text == "Animator on \"Unit\" (animation:test): no parameter named \"isRuning\"";
        wrongType += line.text == "Animator on \"Unit\" (animation:test): \"throw\" is a trigger, not a bool";
    }
    EXPECT_EQ(unknown, 1);
    EXPECT_EQ(wrongType, 1);
    // A second animator, left without a controller: setting a trigger on it must warn, and a frame
    // must still run.
    Animator* bare = unit->AddComponent<Animator>();
    bare->SetTrigger("shoot");
    Frames(1);
    EXPECT_TRUE(Debug::Contains("has no controller to set a trigger on"));
}

TEST_F(AnimatorTest, ComingBackActiveStartsOverButSpeedAndPlayAreObeyed) {
    Animator* a = Animate(kRifleman);
    a->SetBool("isRunning", true);
    Frames(10);
    ASSERT_EQ(a->currentStateName(), "Run");
    unit->SetActive(false);
    unit->SetActive(true);
    // Checked without a frame in between, so the reset happens during the switch itself.
    EXPECT_EQ(a->currentStateName(), "Idle");
    EXPECT_FALSE(a->GetBool("isRunning")) << "parameters start over too";

    // Play enters Throw directly, without the trigger its transition needs. At speed 0.5, one
    // second of game time covers half of the 1 s clip, short of its exit time.
    a->Play("Throw");
    a->speed = 0.5f;
    RunFor(1.0f);
    EXPECT_EQ(a->currentStateName(), "Throw");
    EXPECT_NEAR(a->normalizedTime(), 0.5f, 1e-3f);
    // An unknown state name leaves the current state alone and only logs a warning.
    a->Play("Dance");
    EXPECT_EQ(a->currentStateName(), "Throw");
    EXPECT_TRUE(Debug::Contains("no state named \"Dance\""));
}

}  // namespace
}  // namespace platform::animationtest
