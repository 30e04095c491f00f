/*
 * Starts coroutines on a component in a test scene, advances frames with Tick and compares the
 * marks they leave, so both the order and the frame of each resume are checked. The bodies report
 * through Mark, and a test calls TakeCalls to fetch the marks logged since the last fetch. Marks
 * made before the first Tick carry frame 0. Where a test also looks at running(), it checks that
 * the scheduler has let go of the coroutine and not just that the marks stopped.
 */
#include <gtest/gtest.h>

#include "platform/content/Reflection.h"
#include "platform/scene/CoroutineScheduler.h"
#include "support/SceneFixture.h"

namespace platform {
namespace {

using Calls = std::vector<std::string>;

// Owns the sequences under test; each mark is "label@frame".
class Sequencer : public Component {
public:
    // Note puts the object's name in front, so "tick" marked on object S in frame 1 is compared as
    // "S.tick@1".
    void Mark(const std::string& label) { Note(*this, label + "@" + std::to_string(Time::frameCount())); }

    Coroutine WaitThenMark(float seconds) {
        co_await WaitSeconds(seconds);
        Mark("waited");
    }
    // Marks before it waits, so the last mark is followed by one more wait. With times = 3 the
    // marks fall in frames 0, 1 and 2, and the body leaves the loop when it is resumed in frame 3.
    Coroutine EveryFrame(int times) {
        for (int i = 0; i < times; ++i) {
            Mark("tick");
            co_await NextFrame();
        }
    }
    Coroutine ZeroWaitLoop(int times) {
        for (int i = 0; i < times; ++i) {
            Mark("zero");
            co_await WaitSeconds(0);
        }
    }
    Coroutine Inner() {
        Mark("inner-start");
        co_await NextFrame();
        Mark("inner-end");
    }
    Coroutine Instant() {
        Mark("instant");
        co_return;
    }
    // Waits in three ways: on a body that itself waits, on one that never does, and on a zero
    // delay. Only the first and the last should cost a frame.
    Coroutine Outer() {
        Mark("outer-start");
        co_await Inner();
        Mark("outer-after-inner");
        co_await Instant();
        Mark("outer-after-instant");
        co_await WaitSeconds(0);
        Mark("outer-end");
    }
    // Deep(3) builds a chain of four bodies in which only the innermost one waits on time. The
    // level marks come on the way out, level1 first. A negative depth would never reach the end of
    // the recursion.
    Coroutine Deep(int depth) {
        if (depth == 0) {
            co_await WaitSeconds(0.5f);
            Mark("bottom");
            co_return;
        }
        co_await Deep(depth - 1);
        Mark("level" + std::to_string(depth));
    }
    Coroutine AtEndOfFrame() {
        co_await EndOfFrame();
        Mark("eof");
        co_await NextFrame();
        Mark("next");
    }
    // Marks after StartCoroutine, so the order of "tick" and "spawner-done" shows whether the new
    // body ran inside that call.
    Coroutine Spawner() {
        Mark("spawner");
        co_await NextFrame();
        StartCoroutine(EveryFrame(2));
        Mark("spawner-done");
    }
    // SetActive(false) can't unwind the body that is calling it, so the lines up to the next
    // co_await still run. The mark after the wait exists to show up if the body is wrongly
    // resumed.
    Coroutine DeactivateSelf() {
        Mark("before");
        gameObject()->SetActive(false);
        Mark("rest-of-body");
        co_await NextFrame();
        Mark("never");
    }

    void LateUpdate() override {
        if (markLate) Mark("late");
    }
    void Update() override {
        if (startInUpdate) {
            // Cleared before the start, so later frames don't start the sequence again.
            startInUpdate = false;
            StartCoroutine(AtEndOfFrame());
        }
    }
    bool markLate = false, startInUpdate = false;
};

class TimedSequences : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterType<Sequencer>("Sequencer");
        seq = Spawn<Sequencer>("S");
        // Drops whatever the spawning logged, so a test compares only its own marks.
        CallLog().clear();
    }
    size_t running() { return scene().coroutines().running(); }
    Sequencer* seq = nullptr;
};

TEST_F(TimedSequences, BodyRunsAtOnceUpToItsFirstWait) {
    seq->StartCoroutine(seq->EveryFrame(3));
    EXPECT_EQ((Calls{"S.tick@0"}), TakeCalls());
    // One tick more than the loop needs: the body ends in frame 3, and frame 4 must add nothing.
    Tick(4);
    EXPECT_EQ((Calls{"S.tick@1", "S.tick@2"}), TakeCalls());
    EXPECT_EQ(0u, running());
}

TEST_F(TimedSequences, ASequenceThatNeverWaitsFinishesAtOnce) {
    CoroutineId id = seq->StartCoroutine(seq->Instant());
    EXPECT_EQ((Calls{"S.instant@0"}), TakeCalls());
    EXPECT_EQ(0u, running());
    seq->StopCoroutine(id);  // already over: nothing to stop
    Tick();
    EXPECT_EQ(Calls{}, TakeCalls());
}

TEST_F(TimedSequences, NestedSequenceRunsToItsEndBeforeTheOuterGoesOn) {
    seq->StartCoroutine(seq->Outer());
    EXPECT_EQ((Calls{"S.outer-start@0", "S.inner-start@0"}), TakeCalls());
    Tick();
    // One resume carries the chain through the end of Inner, all of Instant and on into Outer.
    // Only the zero wait holds "outer-end" back until frame 2.
    EXPECT_EQ((Calls{"S.inner-end@1", "S.outer-after-inner@1", "S.instant@1", "S.outer-after-instant@1"}), TakeCalls());
    Tick();
    EXPECT_EQ((Calls{"S.outer-end@2"}), TakeCalls());
    EXPECT_EQ(0u, running());
}

TEST_F(TimedSequences, DeeplyNestedWaitsUnwindInOneFrame) {
    seq->StartCoroutine(seq->Deep(3));
    // 1/64 is exact in binary floating point, so 32 steps add up to exactly 0.5 s. A step such as
    // 0.1 would round, and the frame in which the wait ends could shift.
    Tick(29, 1.0f / 64);  // 0.453 s
    EXPECT_EQ(Calls{}, TakeCalls());
    Tick(3, 1.0f / 64);  // 0.5 s is reached in frame 32
    EXPECT_EQ((Calls{"S.bottom@32", "S.level1@32", "S.level2@32", "S.level3@32"}), TakeCalls());
    EXPECT_EQ(0u, running());
}

TEST_F(TimedSequences, NeverResumesTwiceInOneFrame) {
    seq->StartCoroutine(seq->ZeroWaitLoop(4));
    Tick(5);
    EXPECT_EQ((Calls{"S.zero@0", "S.zero@1", "S.zero@2", "S.zero@3"}), TakeCalls());
}

TEST_F(TimedSequences, SequenceStartedByASequenceWaitsForTheNextFrame) {
    seq->StartCoroutine(seq->Spawner());
    Tick(3);
    // The new body runs up to its first wait in frame 1, inside StartCoroutine. Its second tick
    // belongs to frame 2, although it joined while the scheduler was still stepping frame 1.
    EXPECT_EQ((Calls{"S.spawner@0", "S.tick@1", "S.spawner-done@1", "S.tick@2"}), TakeCalls());
}

TEST_F(TimedSequences, EndOfFrameResumesAfterLateUpdate) {
    seq->markLate = true;
    seq->startInUpdate = true;
    Tick(3);
    // Fixes two places in the frame: "eof" comes after LateUpdate of frame 1, while "next" comes
    // before LateUpdate of frame 2.
    EXPECT_EQ((Calls{"S.late@1", "S.eof@1", "S.next@2", "S.late@2", "S.late@3"}), TakeCalls());
}

TEST_F(TimedSequences, StopsWhenTheObjectIsDeactivated) {
    seq->StartCoroutine(seq->WaitThenMark(0.1f));
    seq->StartCoroutine(seq->EveryFrame(10));
    TakeCalls();
    seq->gameObject()->SetActive(false);
    EXPECT_EQ(0u, running());
    seq->gameObject()->SetActive(true);
    Tick(30);
    EXPECT_EQ(Calls{}, TakeCalls()) << "reactivation does not bring them back";
}

TEST_F(TimedSequences, StopsWhenAParentIsDeactivated) {
    GameObject* parent = Make("P");
    seq->transform()->SetParent(parent->transform());
    seq->StartCoroutine(seq->EveryFrame(10));
    TakeCalls();
    // No frame passes between the two calls, so the stop has to happen in the deactivation itself.
    // A check made during the next step would find the object active again.
    parent->SetActive(false);
    parent->SetActive(true);
    Tick(3);
    EXPECT_EQ(Calls{}, TakeCalls());
}

TEST_F(TimedSequences, ABodyThatDeactivatesItsObjectEndsAtItsNextWait) {
    seq->StartCoroutine(seq->DeactivateSelf());
    Tick(3);
    EXPECT_EQ((Calls{"S.before@0", "S.rest-of-body@0"}), TakeCalls());
    EXPECT_EQ(0u, running());
}

TEST_F(TimedSequences, StopsWhenTheComponentOrObjectIsDestroyed) {
    Sequencer* other = Spawn<Sequencer>("T");
    seq->StartCoroutine(seq->EveryFrame(10));
    other->StartCoroutine(other->EveryFrame(10));
    TakeCalls();
    // Two ways to end: here only the component goes, on the next line the whole object with its
    // component.
    Destroy(seq);
    Destroy(other->gameObject());
    Tick();  // both still run this frame's step; they end with the frame
    TakeCalls();
    EXPECT_EQ(0u, running());
    Tick(3);
    EXPECT_EQ(Calls{}, TakeCalls());
}

TEST_F(TimedSequences, KeepsRunningWhenTheComponentIsDisabled) {
    seq->StartCoroutine(seq->EveryFrame(3));
    seq->SetEnabled(false);
    Tick(3);
    // Disabling differs from deactivating: the marks go on as if nothing had happened.
    EXPECT_EQ((Calls{"S.tick@0", "S.tick@1", "S.tick@2"}), TakeCalls());
}

TEST_F(TimedSequences, StopOneOrAll) {
    CoroutineId a = seq->StartCoroutine(seq->WaitThenMark(0.05f));
    seq->StartCoroutine(seq->EveryFrame(5));
    TakeCalls();
    seq->StopCoroutine(a);
    Tick();
    EXPECT_EQ((Calls{"S.tick@1"}), TakeCalls());
    seq->StopAllCoroutines();
    Tick(5);
    EXPECT_EQ(Calls{}, TakeCalls());
}

TEST_F(TimedSequences, CannotStartOnAnInactiveObject) {
    seq->gameObject()->SetActive(false);
    EXPECT_FALSE(seq->StartCoroutine(seq->EveryFrame(3)));
    // The empty log shows that calling EveryFrame only creates the coroutine. Its first mark would
    // need an accepted StartCoroutine.
    EXPECT_EQ(Calls{}, TakeCalls());
    EXPECT_TRUE(Debug::Contains("inactive object S"));
}

TEST_F(TimedSequences, SceneUnloadDropsThem) {
    seq->StartCoroutine(seq->Outer());
    // Together with Outer, which is waiting inside Inner, this leaves both a nested and a timed
    // wait pending when the scene is cleared.
    seq->StartCoroutine(seq->WaitThenMark(1));
    scene().Clear();
    EXPECT_EQ(0u, running());
    TakeCalls();
    Tick(3);
    EXPECT_EQ(Calls{}, TakeCalls());
}

}  // namespace
}  // namespace platform
