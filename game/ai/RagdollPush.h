#pragma once
// The push a shot gives a body as it dies. An impulse of a few hundred on one light bone (a
// head of 4, a hand of 0.5) would spin that bone about its joint faster than a physics step
// can follow, and the joint would let it fly off; so the struck bone takes only a kick of its
// own and the rest of the push goes to the whole body by mass. The body is thrown back the
// way the shot went, the struck part leading.
#include "engine/math/Vector3.h"

namespace sl {
class GameObject;
class Rigidbody;
}  // namespace sl

namespace sl::game {

// The struck bone's own kick: at most this much speed beyond the body's [Units: world per second].
inline constexpr float kStruckBoneKick = 4.0f;

// Pushes the ragdoll of `body` (every rigidbody in its hierarchy) with `impulse` in all
// [Units: mass x world per second]: the struck bone first takes up to `kick` of speed of its
// own, the bones share the rest by mass. Nothing when `struck` is null.
void PushRagdoll(GameObject* body, Rigidbody* struck, const Vector3& impulse, float kick = kStruckBoneKick);

}  // namespace sl::game
