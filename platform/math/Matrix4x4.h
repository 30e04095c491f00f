#pragma once
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace platform {

// 4x4 float matrix, column-major (m[column * 4 + row]) so it uploads to GL as it is.
// Points are columns: M * p, and A * B applies B first.
struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& operator()(int row, int column) { return m[column * 4 + row]; }
    float operator()(int row, int column) const { return m[column * 4 + row]; }

    static Matrix4x4 identity() { return {}; }
    static Matrix4x4 zero();
    static Matrix4x4 Translate(const Vector3& t);
    static Matrix4x4 Rotate(const Quaternion& q);
    static Matrix4x4 Scale(const Vector3& s);
    // Scale first, then rotation, then translation.
    static Matrix4x4 TRS(const Vector3& t, const Quaternion& q, const Vector3& s);
    // Left-handed view space (+z forward) to clip space; depth maps near..far to -1..1.
    static Matrix4x4 Perspective(float verticalFovDegrees, float aspect, float nearClip, float farClip);
    static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float nearClip, float farClip);

    Matrix4x4 operator*(const Matrix4x4& o) const;
    // Full projective transform, divided by w.
    Vector3 MultiplyPoint(const Vector3& p) const;
    // Affine transform: ignores the bottom row (faster, for TRS matrices).
    Vector3 MultiplyPoint3x4(const Vector3& p) const;
    // Direction: rotation and scale only.
    Vector3 MultiplyVector(const Vector3& v) const;

    Matrix4x4 transpose() const;
    // The inverse, or the zero matrix when the matrix is singular.
    Matrix4x4 inverse() const;
    static Matrix4x4 Inverse(const Matrix4x4& a) { return a.inverse(); }
    float determinant() const;

    bool operator==(const Matrix4x4& o) const;
};

}  // namespace platform
