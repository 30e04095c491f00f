/*
 * Tests how frame time becomes game time, and when waits, scheduled calls and fixed steps run as a
 * result. A Timer component notes the frame and time of each event, while the tests set the time
 * scale and step size and advance frames by hand with Tick. Two parameterised tests cover timed
 * waits and fixed steps over a range of scales. The remaining ones cover pausing, overlong or
 * negative frames, and time left over between fixed steps.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "platform/content/Reflection.h"
#include "support/SceneFixture.h"

namespace platform {
namespace {

// Records the frame in which its sequence resumed and its scheduled step ran.
class Timer : public Component {
public:
    // -1 means "has not happened yet". The waiting loop below relies on this, as do the tests in
    // which nothing may fire.
    int resumedFrame = -1, invokedFrame = -1;
    float resumedAt = -1, invokedAt = -1;
    int fixedSteps = 0;
    // Once false it stays false, so a single bad step shows at the end. With no steps at all it
    // remains true, which the paused cases depend on.
    bool fixedSawFixedDelta = true;

    // The lines after co_await run in the frame that resumes the coroutine, so they record that
    // frame and not the one in which the wait began.
    Coroutine Wait(float seconds) {
        co_await WaitSeconds(seconds);
        resumedFrame = Time::frameCount();
        resumedAt = Time::time();
    }
    void Ring() {
        invokedFrame = Time::frameCount();
        invokedAt = Time::time();
    }
    void FixedUpdate() override {
        ++fixedSteps;
        fixedSawFixedDelta =
            fixedSawFixedDelta && Time::deltaTime() == Time::fixedDeltaTime() && Time::inFixedTimeStep();
    }
    // Makes Ring known by name, which is how Invoke("Ring", ...) refers to it.
    static void Reflect(TypeBuilder<Timer>& r) { r.Method("Ring", &Timer::Ring); }
};

class FrameTiming : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The type is registered before the first Timer is spawned, so its method table is in
        // place when a test schedules Ring.
        RegisterType<Timer>("Timer");
        timer = Spawn<Timer>("T");
    }
    Timer* timer = nullptr;
};

struct WaitCase {
    const char* name;
    float timeScale;
    float frameTime;   // unscaled
    float delay;       // scaled seconds
    int warmupFrames;  // frames run before the wait starts
    int frames;        // frames until it fires; -1: never
    int slack = 0;     // at 60 frames a second the float sums may land either side of the deadline
};

std::ostream& operator<<(std::ostream& os, const WaitCase& c) { return os << c.name; }

// The parameter interface is added separately because FrameTiming already derives from the gtest
// base class.
class WaitAtScale : public FrameTiming, public ::testing::WithParamInterface<WaitCase> {};

// A timed wait and a scheduled step of the same delay fire in the first frame whose scaled
// time reaches start + delay. Frame times of 1/8 s keep the sums exact, so the frame where
// time lands exactly on the deadline is tested too.
TEST_P(WaitAtScale, FiresInTheFirstFrameThatReachesTheDeadline) {
    const WaitCase& c = GetParam();
    // The scale is set before the warm-up, so the start time is itself scaled: 5 frames at 1.5 x
    // 0.125 begin the wait at 0.9375.
    Time::SetTimeScale(c.timeScale);
    Tick(c.warmupFrames, c.frameTime);
    const int startFrame = Time::frameCount();
    const float deadline = Time::time() + c.delay;
    // Both are started between the same two frames with the same delay, so they share one deadline
    // and must fire together.
    timer->StartCoroutine(timer->Wait(c.delay));
    timer->Invoke("Ring", c.delay);

    float previousTime = Time::time();
    // The limit of 200 frames ends the loop when time stands still. previousTime keeps the time
    // before the latest frame, to show that the wait did not fire late.
    for (int i = 0; i < 200 && timer->resumedFrame < 0; ++i) {
        previousTime = Time::time();
        Tick(1, c.frameTime);
    }
    if (c.frames < 0) {
        EXPECT_EQ(-1, timer->resumedFrame);
        EXPECT_EQ(-1, timer->invokedFrame);
        EXPECT_TRUE(timer->IsInvoking("Ring"));
        return;
    }
    // With a slack of 0 this demands the exact frame.
    EXPECT_NEAR(startFrame + c.frames, timer->resumedFrame, c.slack);
    EXPECT_EQ(timer->resumedFrame, timer->invokedFrame);
    EXPECT_GE(timer->resumedAt, deadline);
    // With no delay the deadline is the start time itself, which the previous frame had already
    // reached, so the check would fail.
    if (c.delay > 0) {
        EXPECT_LT(previousTime, deadline) << "the frame before had not reached the deadline";
    }
    // The scheduled call fires once and must then be gone from the list.
    EXPECT_FALSE(timer->IsInvoking("Ring"));
}

// When the deadline falls between frames the count rounds up: 0.6 / 0.25 = 2.4 gives 3 frames. In
// the last case a frame of 1 s is cut to 1/3 s and doubled to 2/3 s, so a delay of 1 s needs 2
// frames.
INSTANTIATE_TEST_SUITE_P(Scales, WaitAtScale,
                         ::testing::Values(WaitCase{"scale1", 1.0f, 0.125f, 0.75f, 0, 6},
                                           WaitCase{"scale1_5", 1.5f, 0.125f, 0.75f, 0, 4},  // 4 x 0.1875 lands on 0.75
                                           WaitCase{"scale2", 2.0f, 0.125f, 0.75f, 0, 3},    // 3 x 0.25 lands on 0.75
                                           WaitCase{"scale2_between", 2.0f, 0.125f, 0.6f, 0, 3},
                                           WaitCase{"scale1_5_late_start", 1.5f, 0.125f, 0.5f, 5, 3},
                                           WaitCase{"scale0", 0.0f, 0.125f, 0.75f, 0, -1},
                                           WaitCase{"scale1_at_60fps", 1.0f, 1.0f / 60, 0.5f, 7, 30, 1},
                                           WaitCase{"scale1_5_at_60fps", 1.5f, 1.0f / 60, 0.4f, 3, 16, 1},
                                           WaitCase{"zero_delay_next_frame", 1.0f, 0.125f, 0.0f, 2, 1},
                                           WaitCase{"stalled_frames_capped", 2.0f, 1.0f, 1.0f, 0,
                                                    2}),  // 2/3 s per frame, not 2 s
                         [](const ::testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.name); });

TEST_F(FrameTiming, ScaleZeroFreezesUntilTimeRunsAgain) {
    Time::SetTimeScale(0);
    timer->StartCoroutine(timer->Wait(0.25f));
    timer->Invoke("Ring", 0.25f);
    // The frozen frames still count in frameCount, though the game time does not move.
    Tick(100);
    EXPECT_EQ(-1, timer->resumedFrame);
    EXPECT_EQ(-1, timer->invokedFrame);
    Time::SetTimeScale(1);
    // 16 frames of 1/64 s add up to exactly 0.25, so both events fall in the last of them: 100 +
    // 16 = 116.
    Tick(16, 1.0f / 64);
    EXPECT_EQ(116, timer->resumedFrame);
    EXPECT_EQ(116, timer->invokedFrame);
}

// A time scale and step size, with the number of fixed steps expected in one real second.
struct StepCase {
    const char* name;
    float timeScale;
    float fixedDeltaTime;
    int expectedPerSecond;
};

std::ostream& operator<<(std::ostream& os, const StepCase& c) { return os << c.name; }

class PhysicsSteps : public FrameTiming, public ::testing::WithParamInterface<StepCase> {};

// The game sets fixedDeltaTime to 0.02 x timeScale: fifty steps per real second at any speed.
TEST_P(PhysicsSteps, CountPerRealSecond) {
    const StepCase& c = GetParam();
    Time::SetTimeScale(c.timeScale);
    Time::SetFixedDeltaTime(c.fixedDeltaTime);
    Tick(600);  // ten real seconds
    // At half speed ten real seconds are 5 s of game time, and 5 / 0.01 = 500 steps. One step
    // either way is allowed because 600 float additions may end just beside a boundary.
    EXPECT_NEAR(c.expectedPerSecond * 10, timer->fixedSteps, 1);
    EXPECT_TRUE(timer->fixedSawFixedDelta) << "inside FixedUpdate deltaTime is fixedDeltaTime";
    EXPECT_FALSE(Time::inFixedTimeStep());
}

// The paused case sets the step itself to 0. The frame must still end, with no steps run, although
// subtracting such a step would never use up any time.
INSTANTIATE_TEST_SUITE_P(Scales, PhysicsSteps,
                         ::testing::Values(StepCase{"half", 0.5f, 0.01f, 50}, StepCase{"normal", 1.0f, 0.02f, 50},
                                           StepCase{"fast", 1.5f, 0.03f, 50}, StepCase{"double", 2.0f, 0.04f, 50},
                                           StepCase{"triple", 3.0f, 0.06f, 50}, StepCase{"paused", 0.0f, 0.0f, 0},
                                           StepCase{"paused_keeping_step", 0.0f, 0.02f, 0}),
                         [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

TEST_F(FrameTiming, PausedFramesStillUpdateWithZeroDelta) {
    struct Counter : Component {
        int updates = 0;
        bool zeroDelta = true;
        void Update() override {
            ++updates;
            zeroDelta = zeroDelta && Time::deltaTime() == 0.0f;
        }
    };
    Counter* counter = Spawn<Counter>("C");
    Time::SetTimeScale(0);
    Time::SetFixedDeltaTime(0);
    Tick(10);
    EXPECT_EQ(10, counter->updates);
    EXPECT_TRUE(counter->zeroDelta);
    // Only the unscaled clock and the frame counter move while paused.
    EXPECT_EQ(0.0f, Time::time());
    EXPECT_NEAR(10.0f / 60, Time::unscaledTime(), 1e-5f);
    EXPECT_EQ(10, Time::frameCount());
}

TEST_F(FrameTiming, ALongFrameCountsAsAThirdOfASecond) {
    Time::SetTimeScale(1.5f);
    Time::SetFixedDeltaTime(0.03f);
    Tick(1, 2.0f);
    EXPECT_FLOAT_EQ(Time::kMaxFrameTime, Time::unscaledDeltaTime());
    EXPECT_FLOAT_EQ(Time::kMaxFrameTime * 1.5f, Time::deltaTime());
    // The frame of 2 s counts as 1/3 s, and 1/3 x 1.5 = 0.5 s of game time. With steps of 0.03
    // that is 16.67, so 16 whole steps run.
    EXPECT_FLOAT_EQ(0.5f, Time::time());
    EXPECT_EQ(16, timer->fixedSteps) << "a stall catches up at most a third of a second of steps";
    Tick(1, -1.0f);
    EXPECT_EQ(0.0f, Time::deltaTime()) << "a clock running backwards gives an empty frame";
    EXPECT_FLOAT_EQ(0.5f, Time::time());
}

TEST_F(FrameTiming, LeftoverTimeCarriesIntoTheNextFrame) {
    Time::SetFixedDeltaTime(0.125f);
    // 0.1875 covers one step of 0.125 and leaves 0.0625. These are binary fractions, so the sums
    // are exact and the next frame lands precisely on a step.
    Tick(1, 0.1875f);
    EXPECT_EQ(1, timer->fixedSteps);
    Tick(1, 0.0625f);  // 0.0625 left over + 0.0625
    EXPECT_EQ(2, timer->fixedSteps);
    // The remainder is now 0 and 0.03125 is less than a step, so the count stays at 2.
    Tick(1, 0.03125f);
    EXPECT_EQ(2, timer->fixedSteps);
}

}  // namespace
}  // namespace platform
