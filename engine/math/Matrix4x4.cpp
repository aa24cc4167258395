/*
 * Builds placement and projection matrices and inverts general ones. TRS and Orthographic start
 * from the default identity and write just the entries they need, while Perspective clears the
 * matrix first. The builders address entries by row and column; Inverse works on the flat array.
 */
#include "engine/math/Matrix4x4.h"

namespace sl {

Matrix4x4 Matrix4x4::TRS(const Vector3& t, const Quaternion& q, const Vector3& s) {
  // The rotated unit axes become the first three columns, each multiplied by its own scale, so
  // scaling happens along the object's own axes. The bottom row stays 0, 0, 0, 1.
  Vector3 r = q * Vector3::right, u = q * Vector3::up, f = q * Vector3::forward;
  Matrix4x4 mt;
  mt.at(0, 0) = r.x * s.x; mt.at(1, 0) = r.y * s.x; mt.at(2, 0) = r.z * s.x;
  mt.at(0, 1) = u.x * s.y; mt.at(1, 1) = u.y * s.y; mt.at(2, 1) = u.z * s.y;
  mt.at(0, 2) = f.x * s.z; mt.at(1, 2) = f.y * s.z; mt.at(2, 2) = f.z * s.z;
  mt.at(0, 3) = t.x; mt.at(1, 3) = t.y; mt.at(2, 3) = t.z;
  return mt;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float zNear, float zFar) {
  Matrix4x4 p;
  // fovYDeg is the full vertical angle, hence the half. At 90 degrees f is 1, so a point as high
  // as it is far ahead lands on the top edge.
  float f = 1.0f / Mathf::Tan(fovYDeg * Mathf::Deg2Rad * 0.5f);
  // The identity's 1 in the last corner has to go, or w would be z + 1.
  for (float& v : p.m) v = 0.0f;
  p.at(0, 0) = f / aspect;
  p.at(1, 1) = f;
  // With near 1 and far 3 these two entries are 2 and -3: z = 1 gives -1 / 1 = -1 and z = 3 gives
  // 3 / 3 = 1.
  p.at(2, 2) = (zFar + zNear) / (zFar - zNear);
  p.at(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
  // Copies z into w, so the later divide by w shrinks distant points.
  p.at(3, 2) = 1.0f;
  return p;
}

Matrix4x4 Matrix4x4::Orthographic(float l, float r, float b, float t, float n, float f) {
  Matrix4x4 o;
  // Each axis is scaled and shifted onto [-1, 1]: l = 0, r = 4 gives 0.5 and -1, so x = 4 lands on
  // 1. Opposite sides must differ, as their distance is the divisor.
  o.at(0, 0) = 2.0f / (r - l);
  o.at(1, 1) = 2.0f / (t - b);
  o.at(2, 2) = 2.0f / (f - n);
  o.at(0, 3) = -(r + l) / (r - l);
  o.at(1, 3) = -(t + b) / (t - b);
  o.at(2, 3) = -(f + n) / (f - n);
  return o;
}

Matrix4x4 Matrix4x4::Transposed() const {
  Matrix4x4 t;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) t.at(r, c) = at(c, r);
  return t;
}

Matrix4x4 Matrix4x4::Inverse() const {
  const float* a = m;
  float inv[16];
  // Each inv entry is a signed 3x3 minor, already in its transposed place; the division by the
  // determinant follows at the end.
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
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Expands the determinant along the first column, reusing the four minors in the inverse's first
  // row.
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Matrix4x4 r;
  // A matrix that flattens space, such as TRS with a zero scale, has no inverse and yields
  // identity. The test is for exact zero, so a tiny determinant still goes on to very large
  // entries.
  if (det == 0.0f) return r;
  det = 1.0f / det;
  for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * det;
  return r;
}

}  // namespace sl
