/*
 * Checks when animation events fire, how often, and which component receives them. The tests play
 * short clips on the fixture's scene and read the calls that EventLog recorded, varying frame
 * length and time scale so that one step may cover a fraction of a clip or several passes of it.
 * Further tests cover the search for a receiver up the hierarchy and animators that are disabled,
 * paused or switched off by their own event.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AnimatorFixture.h"

namespace platform::animationtest {
namespace {

// A rocket trooper: "shoot" starts the firing clip, which fires the rocket at 0.4 s and
// returns to idle at its end.
const char* kTrooper = R"({
    "parameters": [ { "name": "shoot", "type": "trigger" } ],
    "states": [
        { "name": "Idle", "length": 1, "loop": true },
        { "name": "Fire", "length": 1, "events": [ { "time": 0.4, "method": "Shoot" } ] } ],
    "transitions": [
        { "from": "any", "to": "Fire", "conditions": [ { "parameter": "shoot" } ] },
        { "from": "Fire", "to": "Idle", "exitTime": 1 } ] })";

// The frame time is real time, before scaling. A pace of 2 and 1/3 s therefore advances game time
// by 2/3 s per frame, which jumps right over the event at 0.4 s.
struct Pace {
    float timeScale;
    float frameTime;
};

// AnimatorTest already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class AnimationEventPace : public AnimatorTest, public ::testing::WithParamInterface<Pace> {};

TEST_P(AnimationEventPace, FiresOncePerPlayAtItsClipTime) {
    Time::SetTimeScale(GetParam().timeScale);
    float dt = GetParam().frameTime * GetParam().timeScale;
    Animator* a = Animate(kTrooper);
    Frames(3, GetParam().frameTime);
    for (int play = 1; play <= 2; ++play) {
        SCOPED_TRACE(play);
        float triggered = Time::time();
        a->SetTrigger("shoot");
        // Long enough for the 1 s clip to end and return to Idle even at the coarsest pace, where
        // the steps end at 0.67, 1.33 and 2 s.
        RunFor(1.5f, GetParam().frameTime);
        // The log is not cleared between plays, so the total must equal the play number: a missed
        // or doubled shot shows up at once.
        ASSERT_EQ(log->Count("Shoot"), play);
        float firedAt = log->calls.back().time;
        // With steps of 0.25 s the clip passes 0.4 s in the second frame, so the shot is logged
        // 0.5 s after the trigger, between the bounds of 0.4 and 0.65 s.
        EXPECT_GE(firedAt, triggered + 0.4f - 1e-4f);
        EXPECT_LT(firedAt, triggered + 0.4f + dt + 1e-4f) << "in the frame that reaches 0.4 s of the clip";
        EXPECT_EQ(a->currentStateName(), "Idle");
    }
}

INSTANTIATE_TEST_SUITE_P(Speeds, AnimationEventPace,
                         ::testing::Values(Pace{1.0f, 1.0f / 60.0f}, Pace{2.0f, 1.0f / 60.0f}, Pace{2.0f, 1.0f / 3.0f},
                                           Pace{1.0f, 0.25f}));

TEST_F(AnimatorTest, LoopingClipFiresItsEventsOnEveryPassEvenWhenAStepSpansSeveral) {
    Animator* a = Animate(R"({ "states": [ { "name": "Walk", "length": 0.3, "loop": true,
        "events": [ { "time": 0, "method": "Step", "argument": 0 }, { "time": 0.1, "method": "Step", "argument": 1 } ] } ] })");
    Time::SetTimeScale(2.0f);
    Frames(3, 1.0f / 3.0f);  // 2 s of game time in steps of 2/3 s: six passes and two thirds
    // Passes begin at 0, 0.3 and so on up to 1.8 s, which makes seven. The last has reached 0.2 s,
    // beyond both of its events, so there are 7 times 2 calls.
    EXPECT_EQ(log->Count("Step"), 14);
    ASSERT_GE(log->calls.size(), 4u);
    EXPECT_EQ(log->calls[0].argument.number(), 0);
    EXPECT_EQ(log->calls[1].argument.number(), 1);
    EXPECT_EQ(log->calls[2].argument.number(), 0) << "in clip order across passes";
    // For a looping clip the normalized time keeps counting passes instead of wrapping: 2 s over
    // 0.3 s is 6.67.
    EXPECT_NEAR(a->normalizedTime(), 20.0f / 3.0f, 1e-3f);
}

TEST_F(AnimatorTest, EventsReachTheFirstComponentWithTheMethodUpTheAncestorsWithTheirArgument) {
    GameObject* model = scene->CreateGameObject("Model", unit->transform());
    auto* own = model->AddComponent<EventLog>();
    Animator* a = Animate(R"({ "states": [ { "name": "Talk", "length": 1,
        "events": [ { "time": 0.1, "method": "Aim", "argument": 12.5 }, { "time": 0.2, "method": "Say", "argument": "go" },
                    { "time": 0.3, "method": "Wave" } ] } ] })",
                          model);
    own->SetEnabled(false);  // disabled components still hear their animation, as in the editor's engines
    RunFor(0.5f);
    ASSERT_EQ(own->calls.size(), 2u);
    EXPECT_EQ(own->calls[0].argument.number(), 12.5);
    EXPECT_EQ(own->calls[1].argument.string(), "go");
    EXPECT_TRUE(log->calls.empty()) << "the object's own receiver comes before its parent's";
    EXPECT_TRUE(
        Debug::Contains("Animator on \"Model\" (animation:test): no component here or above has the method \"Wave\""));

    scene->Destroy(own);
    // Playing the current state again starts it over, so the Aim event at 0.1 s comes round a
    // second time.
    a->Play("Talk");
    RunFor(0.5f);
    EXPECT_EQ(log->Count("Aim"), 1) << "with the object's own receiver gone, the parent's gets it";
}

// Switches its animator off from the animation's own event.
class Disabler : public Component {
public:
    int steps = 0;
    // Runs in the middle of the animator's step, while a later event of that step may still be
    // due.
    void Shoot() { GetComponent<Animator>()->SetEnabled(false); }
    void Step(int) { ++steps; }
    static void Reflect(TypeBuilder<Disabler>& r) {
        r.Method("Shoot", &Disabler::Shoot).Method("Step", &Disabler::Step);
    }
};

const char* kTwoEvents = R"({ "states": [ { "name": "Fire", "length": 1, "loop": true,
    "events": [ { "time": 0.2, "method": "Shoot" }, { "time": 0.3, "method": "Step", "argument": 1 } ] } ] })";

TEST_F(AnimatorTest, DisabledOrPausedAnimatorsFireNothing) {
    Animator* a = Animate(kTwoEvents);
    a->SetEnabled(false);
    RunFor(1.0f);
    EXPECT_TRUE(log->calls.empty());
    a->SetEnabled(true);
    Time::SetTimeScale(0.0f);
    Frames(30);
    EXPECT_TRUE(log->calls.empty());
    EXPECT_EQ(a->normalizedTime(), 0.0f);
    Time::SetTimeScale(1.0f);
    // Reaches 0.25 s, past Shoot at 0.2 s but short of Step at 0.3 s. A single Shoot also shows
    // that the second spent disabled is not made up for.
    Frames(1, 0.25f);
    EXPECT_EQ(log->Count("Shoot"), 1);
    EXPECT_EQ(log->Count("Step"), 0);
}

TEST_F(AnimatorTest, AnEventThatStopsItsAnimatorEndsTheStep) {
    RegisterType<Disabler>("Disabler");
    GameObject* gunner = scene->CreateGameObject("Gunner");
    auto* receiver = gunner->AddComponent<Disabler>();
    Animator* a = Animate(kTwoEvents, gunner);
    // One step long enough to cover both events, so only the disabling in Shoot can hold back
    // Step.
    Frames(1, 0.5f);
    EXPECT_FALSE(a->enabled());
    EXPECT_EQ(receiver->steps, 0) << "the later event of the same step did not fire";
    EXPECT_NEAR(a->normalizedTime(), 0.2f, 1e-6f) << "the clip stopped at the event that stopped it";
}

}  // namespace
}  // namespace platform::animationtest
