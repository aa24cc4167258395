/*
 * Pins down the conventions of the math, random and number formatting helpers: the order and sign
 * of rotations, clamping, which ends of a range are included, and how halves round. Several tests
 * are tables of inputs with results worked out by hand, and float results are compared within a
 * tolerance where rounding may differ. The random generator is shared static state, so each test
 * that draws from it seeds it first.
 */
#include <gtest/gtest.h>

#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

using namespace sl;

namespace {

// Compares axis by axis with an absolute tolerance, since sines and cosines of 90 degrees do not
// come out exact in floats.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
  struct Case {
    Vector3 euler, input, output;
  };
  // The single-axis rows fix the sign of each turn, and the two-axis rows fix the order. In the
  // last row, X first would leave right alone and Z would then take it to up, not forward.
  const Case cases[] = {
      {{0, 90, 0}, Vector3::forward, Vector3::right},   // yaw right: forward turns to +X
      {{90, 0, 0}, Vector3::forward, Vector3::down},    // pitch down: +X rotation tips forward down
      {{0, 0, 90}, Vector3::right, Vector3::up},        // roll: +Z rotation takes right to up
      {{90, 90, 0}, Vector3::forward, Vector3::down},   // X then Y: down stays down
      {{0, 90, 90}, Vector3::right, Vector3::up},       // Z first (right -> up), then Y leaves up
      {{90, 0, 90}, Vector3::right, Vector3::forward},  // Z: right -> up, then X: up -> forward
  };
  for (auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    ExpectNear(Quaternion::Euler(c.euler) * c.input, c.output);
  }
}

TEST(Quaternion, EulerAnglesRoundTrip) {
  const Vector3 angles[] = {{10, 20, 30}, {-30, 200, 5}, {80, 0, 0}, {0, 359, 0}, {45, 45, 45}};
  for (auto& e : angles) {
    Quaternion q = Quaternion::Euler(e);
    // The angles may come back as other numbers for the same rotation, such as 330 for -30, so the
    // two rotations are compared and not the numbers.
    Quaternion back = Quaternion::Euler(q.eulerAngles());
    EXPECT_LT(Quaternion::Angle(q, back), 0.05f) << e.x << " " << e.y << " " << e.z;
  }
}

TEST(Quaternion, CompositionAppliesRightOperandFirst) {
  Quaternion yaw = Quaternion::Euler(0, 90, 0), pitch = Quaternion::Euler(90, 0, 0);
  ExpectNear((yaw * pitch) * Vector3::forward, yaw * (pitch * Vector3::forward));
  // Yaw takes forward to right, and pitch about X leaves it there. The opposite order would give
  // down.
  ExpectNear((pitch * yaw) * Vector3::forward, Vector3::right);
}

TEST(Quaternion, LookRotationFacesForwardWithUpKept) {
  const Vector3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {-3, -1, 2}};
  for (auto& d : dirs) {
    Quaternion q = Quaternion::LookRotation(d);
    ExpectNear(q * Vector3::forward, d.normalized());
    EXPECT_NEAR(Vector3::Dot(q * Vector3::right, Vector3::up), 0.0f, 1e-4f);  // no roll
  }
  // With forward parallel to up the roll is undetermined, so only the facing direction is checked.
  ExpectNear(Quaternion::LookRotation(Vector3::up) * Vector3::forward, Vector3::up);  // degenerate up
}

TEST(Quaternion, AngleSlerpAndSignedAngle) {
  Quaternion a = Quaternion::identity, b = Quaternion::Euler(0, 90, 0);
  EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Slerp(a, b, 0.5f), a), 45.0f, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Slerp(a, b, 2.0f), b), 0.0f, 1e-3f);  // t clamped
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90.0f, 1e-3f);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::left, Vector3::up), -90.0f, 1e-3f);
  EXPECT_NEAR(Vector3::Angle(Vector3::forward, Vector3::back), 180.0f, 1e-3f);
}

TEST(Mathf, LerpsClampT) {
  EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10.0f);
  EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, -1.0f), 0.0f);
  EXPECT_TRUE(Vector3::Lerp(Vector3::zero, Vector3::one, 2.0f) == Vector3::one);
  // The cast drops the fraction towards zero, so -2.9 gives -2, where a floor would give -3.
  EXPECT_EQ(static_cast<int>(2.9f), 2);
  EXPECT_EQ(static_cast<int>(-2.9f), -2);
}

TEST(Random, RangeBoundsOverManyDraws) {
  // A fixed seed makes the draws the same on every run, so the bounds below cannot fail by chance.
  Random::InitState(1);
  bool sawLow = false, sawHigh = false;
  // Both start at the opposite end, so only real draws can bring them near 0 and 1. With 200000
  // draws, about 20 are expected within 1e-4 of each end.
  float lo = 1.0f, hi = 0.0f;
  for (int i = 0; i < 200000; ++i) {
    int v = Random::Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);  // upper bound excluded
    sawLow |= v == 0;
    sawHigh |= v == 2;
    float f = Random::Range(0.0f, 1.0f);
    ASSERT_GE(f, 0.0f);
    ASSERT_LE(f, 1.0f);
    lo = std::min(lo, f);
    hi = std::max(hi, f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  EXPECT_LT(lo, 1e-4f);
  EXPECT_GT(hi, 1.0f - 1e-4f);
  // An empty or reversed integer range gives back its first argument.
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 2), 5);
}

TEST(Random, SameSeedSameSequence) {
  Random::InitState(42);
  std::vector<uint32_t> a, b;
  for (int i = 0; i < 10; ++i) a.push_back(Random::NextU32());
  Random::InitState(42);
  for (int i = 0; i < 10; ++i) b.push_back(Random::NextU32());
  EXPECT_EQ(a, b);
}

TEST(Format, NumberTexts) {
  struct Case {
    std::string got, want;
  };
  // The rows with halves tell rounding modes apart: 4.5 gives 05 and 2.25 gives 2.3, where
  // rounding to even would give 04 and 2.2. The double 1.005 is stored slightly below that value,
  // so "1.01" is reached only by rounding its decimal text, not its exact binary value.
  const Case cases[] = {
      {Str(48.0f), "48"},
      {Str(16.1f), "16.1"},
      {Str(0.1f), "0.1"},
      {Str(1234567.0f), "1234567"},
      {Str(-2.5f), "-2.5"},
      {Str(1.0f / 3.0f), "0.3333333"},
      {Str(150), "150"},
      {Str(-7), "-7"},
      {Format("{0:00}", 5), "05"},
      {Format("{0:00}", 12), "12"},
      {Format("{0:00}", 4.5f), "05"},  // half away from zero
      {Format("{0:00}:{1:00}", 1, 0), "01:00"},
      {Format("{0:0.0}", 2.25f), "2.3"},
      {Format("Cash {0}", 80), "Cash 80"},
      {Format("{0}x{1}", 2.5f, "a"), "2.5xa"},
      {Format("{0:F2}", 1.005), "1.01"},
      {Format("{0:N0}", 1234567), "1,234,567"},
  };
  for (auto& c : cases) EXPECT_EQ(c.got, c.want);
}

}  // namespace
