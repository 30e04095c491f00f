/*
 * Checks calls scheduled by method name: where in the frame they run, in what order, and what
 * cancels them. A component writes a label and the frame number to the shared call log, and tests
 * compare the log after some frames. TakeCalls hands over what was logged since the last take, so
 * one test can check several stretches in turn. With the default frame of 1/60 s, a delay of 0.1 s
 * falls due in frame 6.
 */
#include <gtest/gtest.h>

#include "platform/content/Reflection.h"
#include "support/SceneFixture.h"

namespace platform {
namespace {

using Calls = std::vector<std::string>;

// Bound methods to schedule, and frame hooks to see where in the frame a step runs.
class Alarm : public Component {
public:
    // The log entry also carries the object's name, as in "A.ring@3" for object A in frame 3.
    void Mark(const std::string& label) { Note(*this, label + "@" + std::to_string(Time::frameCount())); }
    void Ring() { Mark("ring"); }
    void Buzz() { Mark("buzz"); }
    void Update() override {
        if (markFrame) Mark("update");
    }
    void LateUpdate() override {
        if (markFrame) Mark("late");
    }
    Coroutine Sequence() {
        co_await NextFrame();
        Mark("sequence");
    }
    // Off by default, so that tests of the steps alone do not find the frame hooks in the log.
    bool markFrame = false;
    // Only names bound here can be scheduled; a method left out is reported as unknown.
    static void Reflect(TypeBuilder<Alarm>& r) { r.Method("Ring", &Alarm::Ring).Method("Buzz", &Alarm::Buzz); }
};

class ScheduledSteps : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterType<Alarm>("Alarm");
        alarm = Spawn<Alarm>("A");
    }
    Alarm* alarm = nullptr;
};

TEST_F(ScheduledSteps, RunAfterUpdateBeforeSequencesAndLateUpdate) {
    alarm->markFrame = true;
    alarm->Invoke("Ring", 0);
    alarm->StartCoroutine(alarm->Sequence());
    Tick();
    // Both were started at frame 0, so they fall due in frame 1 and the log shows the order of the
    // phases within it.
    EXPECT_EQ((Calls{"A.update@1", "A.ring@1", "A.sequence@1", "A.late@1"}), TakeCalls());
}

TEST_F(ScheduledSteps, DueStepsRunInDueOrderThenCallOrder) {
    alarm->Invoke("Ring", 0.5f);
    alarm->Invoke("Buzz", 0.25f);
    alarm->Invoke("Buzz", 0.5f);
    alarm->Invoke("Ring", 0.25f);
    Tick(1, 0.25f);  // four quarter-second frames would each catch one; one long frame catches all
    Tick(1, 0.25f);
    // Due at 0.25 are the second and fourth calls, buzz then ring; due at 0.5 are the first and
    // third, ring then buzz.
    EXPECT_EQ((Calls{"A.buzz@1", "A.ring@1", "A.ring@2", "A.buzz@2"}), TakeCalls());
    Tick(1, 1.0f / 3);
    EXPECT_EQ(Calls{}, TakeCalls()) << "each step runs once";
}

TEST_F(ScheduledSteps, EachCallSchedulesItsOwnStep) {
    alarm->Invoke("Ring", 0.1f);
    alarm->Invoke("Ring", 0.1f);
    alarm->Invoke("Ring", 0.3f);
    Tick(30);
    EXPECT_EQ(3u, TakeCalls().size());
}

TEST_F(ScheduledSteps, CancelByNameOrAll) {
    alarm->Invoke("Ring", 0.1f);
    alarm->Invoke("Buzz", 0.1f);
    EXPECT_TRUE(alarm->IsInvoking("Ring"));
    alarm->CancelInvoke("Ring");
    EXPECT_FALSE(alarm->IsInvoking("Ring"));
    EXPECT_TRUE(alarm->IsInvoking("Buzz"));
    Tick(10);
    EXPECT_EQ((Calls{"A.buzz@6"}), TakeCalls());

    alarm->Invoke("Ring", 0.1f);
    alarm->Invoke("Buzz", 0.2f);
    alarm->CancelInvoke();
    Tick(20);
    EXPECT_EQ(Calls{}, TakeCalls());
}

TEST_F(ScheduledSteps, SurviveDeactivationAndDisabling) {
    Alarm* other = Spawn<Alarm>("B");
    alarm->Invoke("Ring", 0.05f);
    other->Invoke("Ring", 0.05f);
    alarm->gameObject()->SetActive(false);
    other->SetEnabled(false);
    Tick(5);
    // Neither way of switching off stops the steps: 0.05 s is three frames, and both ring in frame
    // 3.
    EXPECT_EQ((Calls{"A.ring@3", "B.ring@3"}), TakeCalls());
}

TEST_F(ScheduledSteps, CancelledWhenTheComponentIsDestroyed) {
    Alarm* other = Spawn<Alarm>("B");
    Alarm* third = Spawn<Alarm>("C");
    alarm->Invoke("Ring", 0.5f);
    other->Invoke("Ring", 0.5f);
    third->Invoke("Ring", 0.5f);
    Destroy(alarm->gameObject());
    // Destroys the component alone, where the line above destroys a whole object; both ways must
    // drop the pending step and spare the third one.
    Destroy(other);
    Tick(60);
    EXPECT_EQ((Calls{"C.ring@30"}), TakeCalls());
}

// An inactive object leaves the frame's lists, but its scheduled steps still run; destroying it
// later cancels them, and destroying others leaves them alone.
TEST_F(ScheduledSteps, RunOnAnInactiveObjectUntilItIsDestroyed) {
    Alarm* other = Spawn<Alarm>("B");
    alarm->markFrame = true;
    alarm->Invoke("Ring", 0.05f);
    alarm->Invoke("Buzz", 0.5f);
    other->Invoke("Ring", 0.05f);
    alarm->gameObject()->SetActive(false);
    Tick(1);
    // Frame 1 is too early for B's step, due in frame 3, so its destruction has to cancel it.
    Destroy(other->gameObject());
    Tick(4);
    EXPECT_EQ((Calls{"A.ring@3"}), TakeCalls()) << "no update while inactive, the step runs";
    // Buzz, due in frame 30, is still pending at frame 5 and must go with its object.
    Destroy(alarm->gameObject());
    Tick(60);
    EXPECT_EQ(Calls{}, TakeCalls());
}

TEST_F(ScheduledSteps, DroppedAtSceneUnload) {
    alarm->Invoke("Ring", 0.1f);
    scene().Clear();
    Tick(20);
    EXPECT_EQ(Calls{}, TakeCalls());
}

TEST_F(ScheduledSteps, UnknownMethodIsReportedByName) {
    alarm->Invoke("Rnig", 0);
    Tick();
    EXPECT_EQ(Calls{}, TakeCalls());
    // Guards the calls to back() below, which need a line to look at.
    ASSERT_FALSE(Debug::lines().empty());
    EXPECT_EQ(Debug::Level::Error, Debug::lines().back().level);
    EXPECT_TRUE(Debug::Contains("Alarm has no method Rnig")) << Debug::lines().back().text;
}

}  // namespace
}  // namespace platform
