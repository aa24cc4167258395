/*
 * Stores the matrix, multiplies it and applies it to vectors; the builders and the inverse are
 * defined out of line. The three Multiply methods differ in whether they add the translation and
 * whether they divide by w, so the choice depends on the kind of matrix and vector.
 */
#pragma once
// A 4x4 matrix, column-major (m[col * 4 + row]), acting on column vectors.
#include "engine/math/Quaternion.h"

namespace sl {

struct Matrix4x4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Matrix4x4 Identity() { return {}; }
  // Translation is column 3, so at(0, 3) is m[12].
  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }

  // The right operand acts first: (a * b) applied to p equals a applied to b applied to p.
  Matrix4x4 operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
      for (int rr = 0; rr < 4; ++rr) {
        float s = 0.0f;
        for (int k = 0; k < 4; ++k) s += at(rr, k) * o.at(k, c);
        r.at(rr, c) = s;
      }
    return r;
  }
  // Needed for projections. The divide is skipped when w is 1, where it changes nothing, and when
  // w is 0, where it is impossible.
  Vector3 MultiplyPoint(const Vector3& p) const {
    float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
    float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
    float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
    float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
    return w != 0.0f && w != 1.0f ? Vector3{x / w, y / w, z / w} : Vector3{x, y, z};
  }
  // Ignores the bottom row, which suits TRS matrices and their products.
  Vector3 MultiplyPoint3x4(const Vector3& p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
  }
  // For directions: translation is left out, but scale still changes the length.
  Vector3 MultiplyVector(const Vector3& v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z, at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
  }

  // Translation, rotation and scale: scale first, then rotation, then translation.
  static Matrix4x4 TRS(const Vector3& t, const Quaternion& q, const Vector3& s);
  // Left-handed perspective looking down +Z, depth mapped to [-1, 1] (OpenGL clip space).
  static Matrix4x4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
  static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float zNear, float zFar);
  Matrix4x4 Inverse() const;
  Matrix4x4 Transposed() const;
};

}  // namespace sl
