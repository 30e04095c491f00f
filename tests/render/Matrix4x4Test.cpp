/*
 * Checks matrix building, inversion and projection against the same result worked out with
 * quaternion and vector arithmetic, or by applying a matrix and undoing it.
 */
#include <gtest/gtest.h>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"

namespace platform {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Matrix4x4, TrsAppliesScaleThenRotationThenTranslation) {
    Quaternion q = Quaternion::Euler(10, 70, -30);
    Vector3 t{1, -2, 3}, s{2, 3, 0.5f}, p{0.3f, -1.2f, 4};
    Matrix4x4 m = Matrix4x4::TRS(t, q, s);
    // The scale differs per axis, so scaling after the rotation would give another point. Scale(s,
    // p) is (0.6, -3.6, 2) here.
    ExpectNear(m.MultiplyPoint3x4(p), t + q * Vector3::Scale(s, p));
    ExpectNear(m.MultiplyPoint(p), t + q * Vector3::Scale(s, p));
    // A vector is a direction, so the translation must drop out.
    ExpectNear(m.MultiplyVector(p), q * Vector3::Scale(s, p));
    // Column-major: the translation is in the last column, elements 12..14.
    EXPECT_EQ(1.0f, m.m[12]);
    EXPECT_EQ(-2.0f, m.m[13]);
    EXPECT_EQ(3.0f, m.m[14]);
}

TEST(Matrix4x4, InverseUndoesTheMatrixAndSingularGivesZero) {
    Matrix4x4 m = Matrix4x4::TRS({4, 5, -6}, Quaternion::Euler(33, -12, 80), {1.5f, 0.25f, 2});
    Matrix4x4 both = m * m.inverse();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(r == c ? 1.0f : 0.0f, both(r, c), 1e-5f) << r << "," << c;
    Matrix4x4 p = Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 1000);
    Vector3 v{1, 2, 10};
    // The round trip works because MultiplyPoint divides by w in both directions.
    ExpectNear(p.inverse().MultiplyPoint(p.MultiplyPoint(v)), v, 1e-3f);
    // Scaling y by 0 makes the determinant 0, so no inverse exists and the zero matrix marks that.
    EXPECT_EQ(Matrix4x4::zero(), Matrix4x4::Scale({1, 0, 1}).inverse());
}

TEST(Matrix4x4, PerspectiveMapsTheClipPlanesToMinusOneAndOne) {
    // Near 1 and far 100 lie on +z, the direction this projection looks along.
    Matrix4x4 p = Matrix4x4::Perspective(90, 2, 1, 100);
    EXPECT_NEAR(-1.0f, p.MultiplyPoint({0, 0, 1}).z, 1e-5f);
    EXPECT_NEAR(1.0f, p.MultiplyPoint({0, 0, 100}).z, 1e-4f);
    // At 90 degrees the top edge at depth d is at y = d; the right edge at x = d * aspect.
    EXPECT_NEAR(1.0f, p.MultiplyPoint({0, 5, 5}).y, 1e-5f);
    EXPECT_NEAR(1.0f, p.MultiplyPoint({10, 0, 5}).x, 1e-5f);
}

}  // namespace
}  // namespace platform
