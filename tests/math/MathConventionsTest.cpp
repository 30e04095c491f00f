/*
 * Pins down the conventions other code relies on: +z forward, +y up and +x right, angles in
 * degrees, Euler turns applied z, x, y, and the exact limits of the near-zero, clamping and
 * random-range rules. Vectors are compared by component through ExpectNear, rotations through
 * ExpectSameRotation, which accepts either sign. The tests that draw from the shared random
 * sequence seed it first, so their results do not depend on which tests ran before.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/math/Vector3.h"

namespace platform {
namespace {

constexpr float kTol = 1e-5f;
// Sine and cosine of 45 degrees, about 0.7071. A quaternion stores half the angle, so these are
// the components of a 90-degree turn.
const float kHalfSqrt2 = std::sqrt(0.5f);

void ExpectNear(const Vector3& expected, const Vector3& actual, float tol = kTol) {
    EXPECT_NEAR(expected.x, actual.x, tol) << "x";
    EXPECT_NEAR(expected.y, actual.y, tol) << "y";
    EXPECT_NEAR(expected.z, actual.z, tol) << "z";
}

// q and -q are the same rotation.
void ExpectSameRotation(const Quaternion& expected, const Quaternion& actual, float tol = kTol) {
    // A negative dot means the two are written with opposite signs. For {0, 1, 0, 0} against {0,
    // -1, 0, 0} it is -1, and flipping actual makes them match.
    float s = Quaternion::Dot(expected, actual) < 0 ? -1.0f : 1.0f;
    EXPECT_NEAR(expected.x, s * actual.x, tol);
    EXPECT_NEAR(expected.y, s * actual.y, tol);
    EXPECT_NEAR(expected.z, s * actual.z, tol);
    EXPECT_NEAR(expected.w, s * actual.w, tol);
}

TEST(Euler, PositiveXPitchesForwardDown) {
    ExpectNear({0, -1, 0}, Quaternion::Euler(90, 0, 0) * Vector3::forward());
    ExpectNear({0, 0, 1}, Quaternion::Euler(90, 0, 0) * Vector3::up());
}

TEST(Euler, PositiveYTurnsForwardRight) {
    ExpectNear({1, 0, 0}, Quaternion::Euler(0, 90, 0) * Vector3::forward());
    ExpectSameRotation({0, kHalfSqrt2, 0, kHalfSqrt2}, Quaternion::Euler(0, 90, 0));
}

TEST(Euler, PositiveZRollsRightUp) { ExpectNear({0, 1, 0}, Quaternion::Euler(0, 0, 90) * Vector3::right()); }

// z first, then x, then y: each pair below comes out differently in any other order.
TEST(Euler, AppliesZThenXThenY) {
    // z leaves forward alone, then x pitches it down (x before z would swing it to +x).
    ExpectNear({0, -1, 0}, Quaternion::Euler(90, 0, 90) * Vector3::forward());
    // x tips up onto forward, then y turns that to the right (y before x gives forward).
    ExpectNear({1, 0, 0}, Quaternion::Euler(90, 90, 0) * Vector3::up());
    // z turns right into up, which y leaves alone (y first would turn it to back, which z leaves).
    ExpectNear({0, 1, 0}, Quaternion::Euler(0, 90, 90) * Vector3::right());
}

TEST(EulerAngles, RoundTripsAndWrapsIntoZeroTo360) {
    struct Case {
        Vector3 in, out;
    };
    // Each x stays between -90 and 90, since a steeper pitch has a second spelling: (100, 0, 0) is
    // the same rotation as (80, 180, 180). Wrapping turns -20 into 340 and 400 into 40.
    const std::vector<Case> cases = {
        {{30, 45, 60}, {30, 45, 60}},    {{-20, 170, 10}, {340, 170, 10}}, {{0, -90, 0}, {0, 270, 0}},
        {{10, 400, -30}, {10, 40, 330}}, {{0, 0, 0}, {0, 0, 0}},           {{45, 0, 0}, {45, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Euler(" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")");
        ExpectNear(c.out, Quaternion::Euler(c.in).eulerAngles(), 2e-3f);
    }
}

TEST(EulerAngles, StraightUpOrDownGivesTheSameRotationBack) {
    // At a pitch of 90 or -90 the y and z turns share one axis, so the three angles are no longer
    // unique: (90, 0, 40) equals (90, 320, 0). The test therefore compares what the rotations do
    // to three axes, not the angles.
    for (Vector3 e : {Vector3{90, 30, 0}, Vector3{-90, 200, 0}, Vector3{90, 0, 40}}) {
        Quaternion q = Quaternion::Euler(e);
        Quaternion back = Quaternion::Euler(q.eulerAngles());
        for (Vector3 v : {Vector3::forward(), Vector3::up(), Vector3::right()}) ExpectNear(q * v, back * v, 2e-3f);
    }
}

TEST(LookRotation, TurnsForwardOntoTheDirectionKeepingUp) {
    ExpectSameRotation(Quaternion::identity(), Quaternion::LookRotation({0, 0, 5}));
    ExpectSameRotation({0, kHalfSqrt2, 0, kHalfSqrt2}, Quaternion::LookRotation({1, 0, 0}));
    ExpectSameRotation({0, 1, 0, 0}, Quaternion::LookRotation({0, 0, -1}));
    // Looking down 45 degrees ahead is a pitch of +45.
    ExpectSameRotation(Quaternion::Euler(45, 0, 0), Quaternion::LookRotation({0, -1, 1}));

    // A direction with no zero component. Forward alone would leave the roll open; a level right
    // and an up with positive y settle it.
    Quaternion q = Quaternion::LookRotation({1, 2, 3});
    ExpectNear(Vector3(1, 2, 3).normalized(), q * Vector3::forward());
    EXPECT_NEAR(0.0f, (q * Vector3::right()).y, kTol) << "right stays level";
    EXPECT_GT((q * Vector3::up()).y, 0.0f);
}

TEST(LookRotation, HonoursACustomUp) {
    Quaternion q = Quaternion::LookRotation({0, 0, 1}, {1, 0, 0});
    ExpectNear({0, 0, 1}, q * Vector3::forward());
    ExpectNear({1, 0, 0}, q * Vector3::up());
}

TEST(LookRotation, AlongTheUpAxisStillLooksThere) {
    // With the direction parallel to up, their cross product is zero and the roll is undetermined,
    // so only forward is checked. A zero direction must give identity.
    ExpectNear({0, 1, 0}, Quaternion::LookRotation({0, 3, 0}) * Vector3::forward());
    ExpectNear({0, -1, 0}, Quaternion::LookRotation({0, -3, 0}) * Vector3::forward());
    ExpectSameRotation(Quaternion::identity(), Quaternion::LookRotation({0, 0, 0}));
}

TEST(QuaternionAngle, IsTwiceTheArcCosineOfTheDot) {
    Quaternion a = Quaternion::Euler(0, 30, 0);
    // The dot is cos 45, about 0.7071; its arc cosine is 45 degrees, and twice that is 90.
    EXPECT_NEAR(90.0f, Quaternion::Angle(Quaternion::identity(), Quaternion::AngleAxis(90, {0, 1, 0})), 1e-3f);
    EXPECT_NEAR(60.0f, Quaternion::Angle(a, Quaternion::Euler(0, 90, 0)), 1e-3f);
    EXPECT_NEAR(180.0f, Quaternion::Angle(Quaternion::identity(), Quaternion::AngleAxis(180, {1, 0, 0})), 1e-3f);
    // One degree gives a dot of about 0.999962, still under the cut-off for equality. The arc
    // cosine is very steep near 1, so rounding costs more here and the tolerance is wider.
    EXPECT_NEAR(1.0f, Quaternion::Angle(Quaternion::identity(), Quaternion::AngleAxis(1, {0, 0, 1})), 1e-2f);
    // The same rotation written with the opposite sign.
    EXPECT_EQ(0.0f, Quaternion::Angle(a, {-a.x, -a.y, -a.z, -a.w}));
    // A dot above 0.999999 (here about 0.1 degree apart) counts as equal.
    EXPECT_EQ(0.0f, Quaternion::Angle(Quaternion::identity(), Quaternion::AngleAxis(0.1f, {0, 1, 0})));
    EXPECT_EQ(0.0f, Quaternion::Angle(a, a));
}

TEST(Slerp, EndsAtBothRotationsAndClampsTheFactor) {
    Quaternion a = Quaternion::Euler(10, 20, 30), b = Quaternion::Euler(-40, 100, 5);
    ExpectSameRotation(a, Quaternion::Slerp(a, b, 0));
    ExpectSameRotation(b, Quaternion::Slerp(a, b, 1));
    ExpectSameRotation(a, Quaternion::Slerp(a, b, -2));
    ExpectSameRotation(b, Quaternion::Slerp(a, b, 3));
    ExpectSameRotation(Quaternion::Euler(0, 45, 0),
                       Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 0.5f));
    // Takes the short way even when b is written in the other hemisphere.
    Quaternion far = Quaternion::Euler(0, 90, 0);
    // The dot with identity is negative here. Without the sign correction, halfway would lie on
    // the 270-degree arc the other way round, at -135 instead of 45.
    ExpectSameRotation(Quaternion::Euler(0, 45, 0),
                       Quaternion::Slerp(Quaternion::identity(), {-far.x, -far.y, -far.z, -far.w}, 0.5f));
}

TEST(Vector3Normalize, GivesZeroAtOrBelowTheThreshold) {
    ExpectNear({0, 0, 0}, Vector3::Normalize({1e-5f, 0, 0}), 0);
    // The length decides, not the single components: 5e-6 times the square root of 3 is about
    // 8.7e-6, under the threshold. The tolerance of 0 demands an exact zero vector.
    ExpectNear({0, 0, 0}, Vector3::Normalize({5e-6f, 5e-6f, 5e-6f}), 0);
    ExpectNear({0, 0, 0}, Vector3::Normalize({0, 0, 0}), 0);
    ExpectNear({1, 0, 0}, Vector3::Normalize({2e-5f, 0, 0}));
    ExpectNear({0.6f, 0, -0.8f}, Vector3(3, 0, -4).normalized());
    Vector3 v{0, 7, 0};
    v.Normalize();
    ExpectNear({0, 1, 0}, v);
}

TEST(MoveTowards, StepsByTheLimitAndNeverPassesTheGoal) {
    const Vector3 start{0, 0, 0}, goal{1, 2, 2};  // 3 apart
    Vector3 p = start;
    // Four steps of 0.7 cover 2.8 of the 3 units and leave 0.2. The next call has less than a full
    // step to go and must return the goal exactly, with no rounding left over.
    for (int i = 0; i < 4; ++i) {
        Vector3 next = Vector3::MoveTowards(p, goal, 0.7f);
        EXPECT_NEAR(std::min(0.7f, Vector3::Distance(p, goal)), Vector3::Distance(p, next), kTol);
        EXPECT_GE(Vector3::Dot(goal - next, goal - start), 0.0f) << "passed the goal at step " << i;
        p = next;
    }
    EXPECT_NEAR(0.2f, Vector3::Distance(p, goal), kTol);
    EXPECT_EQ(goal, Vector3::MoveTowards(p, goal, 0.7f));
    // Start and goal coincide, so there is no direction to divide out; the goal must still come
    // back.
    EXPECT_EQ(goal, Vector3::MoveTowards(goal, goal, 5.0f));
    EXPECT_EQ(goal, Vector3::MoveTowards({-100, 0, 0}, goal, 1e9f));

    EXPECT_EQ(5.0f, Mathf::MoveTowards(4.5f, 5.0f, 1.0f));
    EXPECT_EQ(-5.0f, Mathf::MoveTowards(-4.5f, -5.0f, 1.0f));
    EXPECT_FLOAT_EQ(3.5f, Mathf::MoveTowards(3.0f, 5.0f, 0.5f));
}

TEST(Approximately, ToleranceScalesWithMagnitude) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    // Scaling alone would leave almost no tolerance next to zero, so there has to be a small
    // absolute floor. It admits 1e-38 but not 1e-6.
    EXPECT_TRUE(Mathf::Approximately(0.0f, 1e-38f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-6f));
    // The tolerance is about a millionth of the larger value, so near 1e6 it is about 1: 0.5
    // passes and 2 does not.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Mathf::Approximately(1e6f, 1e6f + 2.0f));
    EXPECT_TRUE(Mathf::Approximately(-3.0f, -3.0f));
    EXPECT_FALSE(Mathf::Approximately(-3.0f, 3.0f));
}

TEST(RandomRange, IntExcludesTheUpperBound) {
    Random::InitState(7);
    std::set<int> seen;
    // With four possible values, 2000 draws make a missed one practically impossible, and the
    // fixed seed makes the outcome repeatable.
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(-1, 3);
        ASSERT_GE(v, -1);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ((std::set<int>{-1, 0, 1, 2}), seen);
    // An empty range returns its lower bound.
    EXPECT_EQ(5, Random::Range(5, 5));
    EXPECT_EQ(5, Random::Range(5, 6));
}

TEST(RandomRange, FloatStaysInsideBothBounds) {
    Random::InitState(11);
    // Both start outside the range on the wrong side, so the first draw replaces them. Each end
    // strip of 0.01 is 0.5% of the width, so about 100 of the 20000 draws should land in it.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 20000; ++i) {
        float v = Random::Range(2.0f, 4.0f);
        ASSERT_GE(v, 2.0f);
        ASSERT_LE(v, 4.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        float u = Random::value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    EXPECT_LT(lo, 2.01f);
    EXPECT_GT(hi, 3.99f);
    EXPECT_EQ(3.0f, Random::Range(3.0f, 3.0f));
}

// Alternates whole numbers and fractions so both kinds of draw are covered. Integers below 1000
// fit a float exactly, so sequences can be compared with ==.
std::vector<float> Draws(int n) {
    std::vector<float> out;
    for (int i = 0; i < n; ++i) out.push_back(i % 2 ? Random::value() : static_cast<float>(Random::Range(0, 1000)));
    return out;
}

TEST(RandomSeed, SameSeedSameSequence) {
    Random::InitState(42);
    std::vector<float> first = Draws(50);
    Random::InitState(42);
    EXPECT_EQ(first, Draws(50));
    Random::InitState(43);
    EXPECT_NE(first, Draws(50));

    Random::Generator a(9), b(9), c(10);
    for (int i = 0; i < 20; ++i) {
        uint32_t va = a.NextUInt();
        EXPECT_EQ(va, b.NextUInt());
        EXPECT_NE(va, c.NextUInt());
    }
}

TEST(RandomSeed, OwnGeneratorLeavesTheSharedSequenceAlone) {
    Random::InitState(5);
    std::vector<float> plain = Draws(10);
    Random::InitState(5);
    Random::Generator own(5);
    std::vector<float> mixed;
    for (int i = 0; i < 10; ++i) {
        // The own generator has the same seed and is drawn from before each shared draw; if the
        // two shared state, mixed would shift. The expression below has to stay in step with the
        // one in Draws.
        own.NextUInt();
        mixed.push_back(i % 2 ? Random::value() : static_cast<float>(Random::Range(0, 1000)));
    }
    EXPECT_EQ(plain, mixed);
}

}  // namespace
}  // namespace platform
