/*
 * Builds transform and projection matrices, combines and inverts them, and applies them to points
 * and directions. A default matrix is the identity, so most builders write just the cells that
 * differ from it, while Perspective and the product start from zero(). Cells are addressed by row
 * and column, except in the inverse code, which indexes the flat column-major array. determinant
 * and inverse both rest on Adjugate.
 */
#include "platform/math/Matrix4x4.h"

#include <cmath>

namespace platform {

Matrix4x4 Matrix4x4::zero() {
    Matrix4x4 r;
    for (float& v : r.m) v = 0;
    return r;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& t) {
    Matrix4x4 r;
    r(0, 3) = t.x;
    r(1, 3) = t.y;
    r(2, 3) = t.z;
    return r;
}

// q must have unit length; the vector product used here does not normalize it, and other lengths
// would distort the axes.
Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
    // The columns are the rotated axes.
    Vector3 x = q * Vector3::right(), y = q * Vector3::up(), z = q * Vector3::forward();
    Matrix4x4 r;
    r(0, 0) = x.x, r(1, 0) = x.y, r(2, 0) = x.z;
    r(0, 1) = y.x, r(1, 1) = y.y, r(2, 1) = y.z;
    r(0, 2) = z.x, r(1, 2) = z.y, r(2, 2) = z.z;
    return r;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& s) {
    Matrix4x4 r;
    r(0, 0) = s.x;
    r(1, 1) = s.y;
    r(2, 2) = s.z;
    return r;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& t, const Quaternion& q, const Vector3& s) {
    Matrix4x4 r = Rotate(q);
    for (int row = 0; row < 3; ++row) {
        // Scaling the columns equals Rotate(q) * Scale(s) without a full matrix product. The
        // bottom row stays 0, 0, 0, 1, so the result suits MultiplyPoint3x4.
        r(row, 0) *= s.x;
        r(row, 1) *= s.y;
        r(row, 2) *= s.z;
    }
    r(0, 3) = t.x;
    r(1, 3) = t.y;
    r(2, 3) = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float verticalFovDegrees, float aspect, float nearClip, float farClip) {
    // Cotangent of half the view angle. At 90 degrees it is 1, so a point as high as it is deep
    // lands on the top edge, y = 1.
    float f = 1.0f / std::tan(verticalFovDegrees * 0.5f * 3.14159265358979f / 180.0f);
    // Starting from the identity would leave a 1 in cell (3, 3) and add it to w.
    Matrix4x4 r = zero();
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // With near 1 and far 3 these two cells are 2 and -3: depth 1 gives (2 - 3) / 1 = -1 and depth
    // 3 gives (6 - 3) / 3 = 1. The planes must differ, or this divides by zero.
    r(2, 2) = (farClip + nearClip) / (farClip - nearClip);
    r(2, 3) = -2.0f * farClip * nearClip / (farClip - nearClip);
    r(3, 2) = 1.0f;  // w = view-space depth
    return r;
}

Matrix4x4 Matrix4x4::Orthographic(float left, float right, float bottom, float top, float nearClip, float farClip) {
    // The identity's bottom row is kept, so w stays 1 and size does not depend on depth.
    Matrix4x4 r;
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = 2.0f / (farClip - nearClip);
    // Moves the centre of the box to 0. For left 0 and right 200 the scale is 0.01 and the offset
    // -1, so x = 0 maps to -1 and x = 200 to 1. Each pair of bounds must differ.
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(farClip + nearClip) / (farClip - nearClip);
    return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r = zero();
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += (*this)(row, k) * o(k, c);
            r(row, c) = sum;
        }
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    const Matrix4x4& a = *this;
    float x = a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3);
    float y = a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3);
    float z = a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3);
    float w = a(3, 0) * p.x + a(3, 1) * p.y + a(3, 2) * p.z + a(3, 3);
    // No finite projection exists at w = 0, so the undivided coordinates are returned. Under
    // Perspective w is the depth, so a point behind the eye has a negative w and comes back
    // mirrored in x and y; a caller that cares must check the depth itself.
    if (w == 0.0f) return {x, y, z};
    return {x / w, y / w, z / w};
}

// Agrees with MultiplyPoint when the bottom row is 0, 0, 0, 1; a projection matrix needs the full
// version.
Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
            a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
            a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

// Column 3 is left out, so translation has no effect. The result is not normalized and carries the
// matrix's scale.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c) r(row, c) = (*this)(c, row);
    return r;
}

namespace {

// Cofactor expansion: inv[i] are the adjugate entries of a column-major matrix.
void Adjugate(const float* a, float* inv) {
    // Each entry is a signed 3x3 minor written out as six products, already transposed: inv[1]
    // comes from striking out the row and column of a[4]. Nothing is divided by the determinant
    // yet. The arrays must not overlap, since a is read up to the last entry.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
              a[8] * a[2] * a[5];
}

}  // namespace

float Matrix4x4::determinant() const {
    float inv[16];
    Adjugate(m, inv);
    // Column 0 of the matrix times row 0 of the adjugate, which is the expansion along that
    // column.
    return m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
}

Matrix4x4 Matrix4x4::inverse() const {
    Matrix4x4 r;
    // Writes into r, apart from m, which is still needed for the determinant below.
    Adjugate(m, r.m);
    float det = m[0] * r.m[0] + m[1] * r.m[4] + m[2] * r.m[8] + m[3] * r.m[12];
    // The test is exact, so a nearly singular matrix is still inverted and can give huge values.
    // Callers can detect failure by comparing with zero().
    if (det == 0.0f) return zero();
    float s = 1.0f / det;
    for (float& v : r.m) v *= s;
    return r;
}

// Exact comparison: matrices reached by different calculations may differ by rounding, and a NaN
// cell makes a matrix unequal even to itself.
bool Matrix4x4::operator==(const Matrix4x4& o) const {
    for (int i = 0; i < 16; ++i)
        if (m[i] != o.m[i]) return false;
    return true;
}

}  // namespace platform
