/*
 * Feeds raw mouse, key and touch events into the static Input class, starts frames with BeginFrame
 * and checks what a game would read in each. The main rule under test is that events apply in the
 * order they were fed, and that one which would put a second edge of its channel into a frame
 * waits for the next, holding back those behind it. Mouse buttons and keys share parameterised
 * edge tests; touches, the primary pointer, reset and the feed watcher have their own. Input's
 * state outlives a test, so the fixture resets it on both sides.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/input/Input.h"

namespace platform {
namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

// A button-like channel: a mouse button or a key, fed and read through its own functions.
struct Channel {
    // Also becomes the suffix of the test name, where GoogleTest accepts only letters, digits and
    // underscores and allows no duplicates.
    std::string name;
    std::function<void(bool)> feed;
    std::function<bool()> held, down, up;
};

std::ostream& operator<<(std::ostream& os, const Channel& c) { return os << c.name; }

Channel MouseChannel(int b) {
    return {"mouse" + std::to_string(b), [b](bool d) { Input::MouseButton(b, d); },
            [b] { return Input::GetMouseButton(b); }, [b] { return Input::GetMouseButtonDown(b); },
            [b] { return Input::GetMouseButtonUp(b); }};
}

Channel KeyChannel(std::string fed, std::string asked) {
    return {"key" + fed + asked, [fed](bool d) { d ? Input::KeyDown(fed) : Input::KeyUp(fed); },
            [asked] { return Input::GetKey(asked); }, [asked] { return Input::GetKeyDown(asked); },
            [asked] { return Input::GetKeyUp(asked); }};
}

// One frame's reading of a channel: 'D' down edge (held), 'H' held, 'U' up edge, '.' idle.
char Read(const Channel& c) {
    // A down edge must come with held and an up edge without it. Contradictions, such as both
    // edges in one frame, give '?', which no expected string contains.
    bool h = c.held(), d = c.down(), u = c.up();
    if (d && !u && h) return 'D';
    if (u && !d && !h) return 'U';
    if (!d && !u) return h ? 'H' : '.';
    return '?';
}

class ChannelEdges : public InputTest, public ::testing::WithParamInterface<Channel> {
protected:
    // Feeds `presses` (true = press, false = release) before the first frame, then reads frames.
    std::string Run(std::vector<bool> presses, int frames) {
        // No frame begins until the last of these is fed. An empty list just reads frames for
        // events the test fed itself.
        for (bool p : presses) GetParam().feed(p);
        std::string seen;
        for (int i = 0; i < frames; ++i) {
            Input::BeginFrame();
            seen += Read(GetParam());
        }
        return seen;
    }
};

// A frame shows one edge per channel, so two clicks, being four edges, need four frames before the
// channel is idle.
TEST_P(ChannelEdges, QuickPressesWithinOneFrameAreSpreadOverFramesNeverLost) {
    EXPECT_EQ(Run({true, false}, 3), "DU.");
    Input::Reset();
    EXPECT_EQ(Run({true, false, true, false}, 5), "DUDU.");
}

TEST_P(ChannelEdges, HeldPressGivesOneDownThenHeldUntilRelease) {
    EXPECT_EQ(Run({true}, 3), "DHH");
    GetParam().feed(false);
    Input::BeginFrame();
    EXPECT_EQ(Read(GetParam()), 'U');
}

// The doubled press costs no frame: D is followed by H. Of the three later reports, just the first
// false changes the state, which leaves a single U.
TEST_P(ChannelEdges, RepeatedReportOfTheSameStateIsNoNewEdge) {
    EXPECT_EQ(Run({true, true}, 2), "DH");
    GetParam().feed(true);
    GetParam().feed(false);
    GetParam().feed(false);
    EXPECT_EQ(Run({}, 2), "U.");
}

INSTANTIATE_TEST_SUITE_P(MouseAndKeys, ChannelEdges,
                         ::testing::Values(MouseChannel(0), MouseChannel(1), MouseChannel(2), KeyChannel("1", "1"),
                                           KeyChannel("Escape", "escape")),
                         [](const auto& info) { return info.param.name; });

// Button 2 and key "2" share a number but not a channel. Button 7 is really fed and still reads
// false, and -1 must be answered with false too.
TEST_F(InputTest, ChannelsAreIndependentAndUnknownOnesReadFalse) {
    Input::MouseButton(2, true);
    Input::KeyDown("2");
    Input::MouseButton(7, true);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(2));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButton(7));
    EXPECT_FALSE(Input::GetMouseButton(-1));
    EXPECT_TRUE(Input::GetKeyDown("2"));
    EXPECT_FALSE(Input::GetKey("1"));
}

TEST_F(InputTest, EventsKeepTheirOrderWhenAnEdgeHasToWait) {
    // Press at A, release at A, then move to B, all before one frame.
    Input::MouseMove({100, 200});
    Input::MouseButton(0, true);
    // This release can't share a frame with its press, so it waits, and the move and the key
    // behind it wait too. If the move overtook it, the first frame would show the press at (300,
    // 400), where it never happened.
    Input::MouseButton(0, false);
    Input::MouseMove({300, 400});
    Input::KeyDown("1");
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 200, 0));
    EXPECT_FALSE(Input::GetKey("1"));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(300, 400, 0));
    EXPECT_TRUE(Input::GetKeyDown("1"));
}

TEST_F(InputTest, TouchGoesThroughBeganStationaryMovedEndedThenIsRemoved) {
    Input::TouchDown(5, {10, 20});
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 5);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.position, Vector2(10, 20));
    EXPECT_EQ(t.deltaPosition, Vector2(0, 0));

    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    Input::TouchMove(5, {15, 20});
    // Moves within a frame merge: the delta runs from the last frame's position, (18, 26) - (10,
    // 20) = (8, 6), and the stop at (15, 20) leaves no trace.
    Input::TouchMove(5, {18, 26});
    Input::BeginFrame();
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.position, Vector2(18, 26));
    EXPECT_EQ(t.deltaPosition, Vector2(8, 6));

    Input::BeginFrame();
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Stationary);
    EXPECT_EQ(t.deltaPosition, Vector2(0, 0));

    Input::TouchMove(5, {20, 30});
    // A move and a release do fit into one frame. The phase is Ended, not Moved, yet position and
    // delta, (20, 30) - (18, 26) = (2, 4), are still brought up to date.
    Input::TouchUp(5);
    Input::BeginFrame();
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Ended);
    EXPECT_EQ(t.position, Vector2(20, 30));
    EXPECT_EQ(t.deltaPosition, Vector2(2, 4));

    // The ended touch is shown for one frame. After that index 0 is out of range, and GetTouch
    // answers with a touch in phase Canceled.
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
}

TEST_F(InputTest, TapWithinOneFrameBeginsThenEndsNextFrame) {
    Input::TouchDown(1, {50, 60});
    // The move is held over along with the release: Began reports where the finger landed, and the
    // next frame delivers (54, 63) - (50, 60) = (4, 3) with Ended.
    Input::TouchMove(1, {54, 63});
    Input::TouchUp(1);
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(50, 60));
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(54, 63));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(4, 3));
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, FingersKeepTheOrderTheyWentDownAndAReusedIdStartsAfresh) {
    Input::TouchDown(3, {1, 1});
    Input::TouchDown(8, {2, 2});
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 8);

    Input::TouchUp(3);
    // The new press waits until the old touch has shown its Ended frame. Then finger 8 slides to
    // index 0 and the new 3 joins at the end, so an index doesn't identify a finger across frames.
    Input::TouchDown(3, {9, 9});
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 8);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(9, 9));
}

TEST_F(InputTest, MovesAndEndsOfUnknownFingersAreIgnored) {
    Input::TouchMove(4, {1, 1});
    Input::TouchUp(4);
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, PrimaryPointerFallsBackToTheLeftMouseButton) {
    Input::MouseMove({640, 360});
    Input::MouseButton(0, true);
    Input::BeginFrame();
    EXPECT_TRUE(Input::PointerDown());
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_EQ(Input::PointerPosition(), Vector2(640, 360));
    // The press was read a frame ago, so the move and the release both land in this one and the up
    // edge comes with the new position.
    Input::MouseMove({700, 380});
    Input::MouseButton(0, false);
    Input::BeginFrame();
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_TRUE(Input::PointerUp());
    EXPECT_EQ(Input::PointerPosition(), Vector2(700, 380));

    Input::MouseButton(1, true);
    Input::BeginFrame();
    EXPECT_FALSE(Input::PointerDown()) << "only the left button is the pointer";
}

TEST_F(InputTest, PrimaryPointerIsTouchZeroAndTouchesAreNoMousePresses) {
    Input::MouseMove({5, 5});
    Input::TouchDown(2, {300, 100});
    Input::BeginFrame();
    EXPECT_TRUE(Input::PointerDown());
    EXPECT_EQ(Input::PointerPosition(), Vector2(300, 100));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));

    Input::MouseButton(0, true);  // while a finger is down the mouse does not drive the pointer
    Input::BeginFrame();
    EXPECT_FALSE(Input::PointerDown());
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_EQ(Input::PointerPosition(), Vector2(300, 100));

    // The ended touch is still touch zero in this frame, so the pointer isn't held although the
    // mouse button is. One frame later the touch is gone and the mouse takes over.
    Input::TouchUp(2);
    Input::BeginFrame();
    EXPECT_TRUE(Input::PointerUp());
    EXPECT_FALSE(Input::PointerHeld());
    Input::BeginFrame();
    EXPECT_TRUE(Input::PointerHeld()) << "back on the still-pressed mouse";
    EXPECT_EQ(Input::PointerPosition(), Vector2(5, 5));
}

TEST_F(InputTest, ResetDropsStateAndPendingEvents) {
    Input::MouseButton(0, true);
    Input::BeginFrame();
    // The button is applied state by now, while the touch and the key are still queued. The
    // BeginFrame after the reset would bring out any that survived.
    Input::TouchDown(1, {1, 1});
    Input::KeyDown("1");
    Input::Reset();
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetKey("1"));
}

// A session recorder sees every piece of input in the order it was fed, including pieces that
// wait a frame for their edge, and keeps watching across a reset.
TEST_F(InputTest, FeedWatcherSeesEveryPieceInOrder) {
    std::vector<std::string> seen;
    Input::WatchFeed([&](const InputFeed& f) {
        // An entry reads kind:id:key, then + or -. Pressing button 0 gives "1:0:+" with an empty
        // key, and the key fed as "Escape" arrives as "escape".
        seen.push_back(std::to_string(static_cast<int>(f.kind)) + ":" + std::to_string(f.id) + ":" + f.key +
                       (f.down ? "+" : "-"));
    });
    Input::Reset();
    Input::MouseMove({10, 20});
    Input::MouseButton(0, true);
    Input::MouseButton(0, false);
    Input::TouchDown(3, {1, 1});
    Input::KeyDown("Escape");
    Input::BeginFrame();
    // The callback refers to the local vector, so it must be removed before the test returns. The
    // KeyUp below then goes unrecorded.
    Input::WatchFeed(nullptr);
    Input::KeyUp("Escape");
    EXPECT_EQ(seen, (std::vector<std::string>{"0:0:-", "1:0:+", "1:0:-", "2:3:+", "5:0:escape+"}));
    // The release still waited for the next frame: watching changes nothing the game reads.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

}  // namespace
}  // namespace platform
