// Rigid bodies: forces, explosions, fast bodies, kinematic bodies, compound bodies and ragdolls.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/CharacterJoint.h"

namespace sl::test {
namespace {

TEST(Forces, EachModeChangesVelocityByItsRule) {
  struct Case {
    ForceMode mode;
    float expected;  // velocity after one 0.02 s step of a 2 kg body pushed by 10 along +Z
  };
  // Force: 10 / 2 kg * 0.02 s = 0.1. Acceleration leaves out the mass: 10 * 0.02 = 0.2. Impulse
  // leaves out the time: 10 / 2 = 5. VelocityChange leaves out both: 10.
  const Case cases[] = {{ForceMode::Force, 0.1f},
                        {ForceMode::Acceleration, 0.2f},
                        {ForceMode::Impulse, 5.0f},
                        {ForceMode::VelocityChange, 10.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // A new application for each mode gives every ball an empty world and the same starting point.
    Application app{StepPerFrame()};
    Rigidbody* rb = BallBody("Ball", {0, 0, 0});
    rb->SetMass(2.0f);
    rb->AddForce({0, 0, 10}, c.mode);
    app.Frame();
    EXPECT_NEAR(rb->velocity().z, c.expected, 1e-3f);
    EXPECT_NEAR(rb->velocity().x, 0.0f, 1e-5f);
    // The step changes the velocity first and then moves the body with the new value, so the push
    // already shows in the position: for an impulse, 5 * 0.02 = 0.1.
    EXPECT_NEAR(rb->position().z, c.expected * 0.02f, 1e-4f);
    // The push lasts one step only.
    app.Frame();
    EXPECT_NEAR(rb->velocity().z, c.expected, 1e-3f);
  }
}

TEST(Forces, GravityDragAndKinematicBodies) {
  Application app{StepPerFrame()};
  Rigidbody* falling = BallBody("Falling", {0, 100, 0}, 0.5f, true);
  Rigidbody* dragged = BallBody("Dragged", {10, 0, 0});
  dragged->SetDrag(5.0f);
  dragged->SetVelocity({0, 0, 10});
  Rigidbody* still = BallBody("Still", {20, 0, 0});
  still->SetIsKinematic(true);
  still->AddForce({0, 0, 100}, ForceMode::VelocityChange);
  app.RunFrames(50);  // one second
  // Semi-implicit Euler: 0.5 g t^2 plus half a step.
  EXPECT_NEAR(falling->position().y, 100.0f - 0.5f * 9.81f * (1.0f + 0.02f), 0.01f);
  // Fifty steps of 0.02 s make one second of gravity.
  EXPECT_NEAR(falling->velocity().y, -9.81f, 0.01f);
  // A drag of 5 takes 5 * 0.02 = 0.1 of the speed in a step and leaves 0.9 of it. After 50 steps
  // about 0.05 of the 10 is left.
  EXPECT_NEAR(dragged->velocity().z, 10.0f * std::pow(0.9f, 50.0f), 0.01f);
  // A kinematic body ignores forces, even one that sets the velocity outright, so the position is
  // compared exactly.
  EXPECT_EQ(still->position(), Vector3(20, 0, 0));
}

TEST(Forces, ConstraintsFreezeAxes) {
  Application app{StepPerFrame()};
  Rigidbody* free = BallBody("Free", {0, 0, 0});
  Rigidbody* locked = BallBody("Locked", {5, 0, 0});
  locked->SetConstraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionZ);
  // Pushed half a unit above the centre, so the impulse both moves and turns a body that is free
  // to do so. The turning part is (0, 0.5, 0) x (0, 0, 10) = (5, 0, 0), which points along +X.
  for (Rigidbody* rb : {free, locked}) rb->AddForceAtPosition({0, 0, 10}, rb->position() + Vector3(0, 0.5f, 0),
                                                              ForceMode::Impulse);
  app.Frame();
  EXPECT_GT(free->angularVelocity().magnitude(), 1.0f);
  EXPECT_GT(free->velocity().z, 1.0f);
  EXPECT_NEAR(locked->angularVelocity().magnitude(), 0.0f, 1e-5f);
  EXPECT_NEAR(locked->velocity().z, 0.0f, 1e-5f);
  // A push on top of the ball along +Z turns it about +X, its top forward, and the angular
  // velocity it reports is the turn its transform made in the step.
  Vector3 w = free->angularVelocity();
  EXPECT_GT(w.x, 1.0f);
  EXPECT_GT(free->transform()->up().z, 0.5f);
  // Rebuilds the turn from the reported angular velocity: its length is in radians a second, so it
  // is multiplied by the step and changed to degrees.
  Vector3 turned = Quaternion::AngleAxis(w.magnitude() * 0.02f * Mathf::Rad2Deg, w) * Vector3::up;
  EXPECT_LT(Vector3::Distance(free->transform()->up(), turned), 0.05f);
}

TEST(Explosion, FallsOffWithDistanceAndIsZeroPastTheRadius) {
  Application app{StepPerFrame()};
  struct Case {
    Vector3 at;
    float upwards;
    float speed;  // impulse 10 on 1 kg: 10 * (1 - distance / 5)
  };
  // With radius 5 the falloff gives 10 * (1 - 1/5) = 8, then 5 at 2.5 and 2 at 4. At 5 it is 0,
  // and at 6 it must stay 0 and not turn into a pull of -2. In the last case the strength follows
  // the distance to the real centre, the root of 18, and comes to about 1.5.
  const Case cases[] = {{{1, 0, 0}, 0, 8.0f},  {{0, 0, 2.5f}, 0, 5.0f}, {{-4, 0, 0}, 0, 2.0f},
                        {{0, 0, -5}, 0, 0.0f}, {{0, 0, -6}, 0, 0.0f},   {{0, 3, 3}, 2, 10.0f * (1 - 4.2426f / 5)}};
  std::vector<Rigidbody*> bodies;
  for (const Case& c : cases) {
    Rigidbody* rb = BallBody("B", c.at, 0.25f);
    rb->AddExplosionForce(10.0f, Vector3::zero, 5.0f, c.upwards, ForceMode::Impulse);
    bodies.push_back(rb);
  }
  app.Frame();
  for (size_t i = 0; i < bodies.size(); ++i) {
    SCOPED_TRACE(i);
    const Case& c = cases[i];
    Vector3 v = bodies[i]->velocity();
    EXPECT_NEAR(v.magnitude(), c.speed, 1e-3f);
    // A body that was not pushed has no direction to compare.
    if (c.speed == 0.0f) continue;
    // The upwards value moves the centre down for the direction alone. For (0, 3, 3) and 2 the
    // push runs along (0, 5, 3).
    Vector3 dir = (c.at - Vector3(0, -c.upwards, 0)).normalized();
    EXPECT_NEAR(Vector3::Distance(v.normalized(), dir), 0.0f, 1e-3f);
  }
  // The centre lowered by the modifier: the push leans up.
  EXPECT_GT(bodies.back()->velocity().y, bodies.back()->velocity().z);
}

TEST(FastBodies, ASphereAt400StopsAtAThinWall) {
  for (CollisionDetectionMode mode : {CollisionDetectionMode::Continuous, CollisionDetectionMode::Discrete}) {
    SCOPED_TRACE(static_cast<int>(mode));
    Application app;
    // The wall fills z = 29.9 to 30.1. In steps of 8 the bullet goes from 24 to 32 and is at no
    // time inside it, so only a sweep between the two places can find the hit.
    GameObject* wall = Box("Wall", {0, 0, 30}, {4, 4, 0.2f});
    Rigidbody* bullet = BallBody("Bullet", {0, 0, 0}, 0.05f);
    bullet->SetCollisionDetectionMode(mode);
    auto* log = bullet->gameObject()->AddComponent<ContactLog>();
    bullet->SetVelocity({0, 0, 400});
    app.RunFor(0.3f);
    if (mode == CollisionDetectionMode::Discrete) {
      // Eight units a step: without the sweep the wall is missed.
      EXPECT_GT(bullet->position().z, 31.0f);
      continue;
    }
    EXPECT_LT(bullet->position().z, 29.9f);
    // The lower bound shows that the bullet was stopped at the wall and not short of it.
    EXPECT_GT(bullet->position().z, 29.0f);
    // One line exactly: a single hit is reported once, not again in the steps after it.
    ASSERT_EQ(log->lines, (std::vector<std::string>{"Collision:Wall"}));
    EXPECT_NEAR(log->collisions[0].GetContact(0).normal.z, -1.0f, 0.01f);
    // The relative velocity is the one from before the impact, although the bullet has been
    // stopped by the time the log is read.
    EXPECT_NEAR(log->collisions[0].relativeVelocity.z, -400.0f, 1.0f);
    (void)wall;
  }
}

TEST(Kinematic, FollowsItsTransformAndPushesDynamicBodies) {
  Application app{StepPerFrame()};
  GameObject* pusher = Box("Pusher", {-3, 0, 0});
  auto* rb = pusher->AddComponent<Rigidbody>();
  rb->SetIsKinematic(true);
  Rigidbody* ball = BallBody("Ball", {0, 0, 0});
  // Thirty moves of 0.1 bring the pusher from x = -3 to 0. The next target is taken from the
  // transform, which must therefore have followed the body in the frame before.
  for (int i = 0; i < 30; ++i) {
    rb->MovePosition(pusher->transform()->position() + Vector3(0.1f, 0, 0));
    app.Frame();
  }
  EXPECT_NEAR(pusher->transform()->position().x, 0.0f, 1e-4f);
  EXPECT_GT(ball->position().x, 0.5f);
  // Moving 0.1 in a step of 0.02 s is a speed of 5, and the contact has to hand some of it on, not
  // just shift the ball aside.
  EXPECT_GT(ball->velocity().x, 1.0f);
  // Moved through its transform: queries and contacts follow at once.
  pusher->transform()->SetPosition({0, 10, 0});
  RaycastHit hit;
  // No frame has run since the move, so the query itself must see the new place. The top is at
  // 10.5, and 20 - 10.5 = 9.5.
  ASSERT_TRUE(Physics::Raycast({0, 20, 0}, Vector3::down, hit));
  EXPECT_EQ(hit.collider->gameObject(), pusher);
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
}

TEST(Kinematic, ABodyThatRestedPushesAgainAndStopsPushingWhenItStops) {
  Application app{StepPerFrame()};
  // Leaves a small gap to the ball, so the two can come to rest apart. The five moves below add up
  // to 0.5 and close it.
  GameObject* pusher = Box("Pusher", {-1.2f, 0, 0});
  auto* rb = pusher->AddComponent<Rigidbody>();
  rb->SetIsKinematic(true);
  Rigidbody* ball = BallBody("Ball", {0, 0, 0});
  app.RunFor(2.0f);  // both at rest, the ball asleep
  ASSERT_TRUE(ball->IsSleeping());
  for (int i = 0; i < 5; ++i) {
    rb->MovePosition(pusher->transform()->position() + Vector3(0.1f, 0, 0));
    app.Frame();
  }
  EXPECT_GT(ball->velocity().x, 1.0f) << "the resting pusher woke and pushed the ball";
  // A step's jump, then rest: a ball dropped on it afterwards lands and stays put.
  GameObject* shelf = Box("Shelf", {10, 0, 0}, {4, 1, 4});
  shelf->AddComponent<Rigidbody>()->SetIsKinematic(true);
  app.Frame();
  // Half a unit in one step would be a speed of 25. The ball that lands later must not be thrown
  // sideways by it, because the shelf has stopped by then.
  shelf->transform()->SetPosition({10.5f, 0, 0});
  app.Frame();
  Rigidbody* dropped = BallBody("Dropped", {10.5f, 2, 0}, 0.5f, true);
  app.RunFor(2.0f);
  EXPECT_NEAR(dropped->position().x, 10.5f, 0.05f);
  // The shelf's top is at 0.5 and the ball's radius is 0.5, so it rests at 1.
  EXPECT_NEAR(dropped->position().y, 1.0f, 0.05f);
  EXPECT_LT(dropped->velocity().magnitude(), 0.1f);
}

TEST(Dynamic, DrivesItsTransformAndCanBeTeleported) {
  Application app{StepPerFrame()};
  Rigidbody* rb = BallBody("Ball", {0, 0, 0});
  rb->SetVelocity({1, 0, 2});
  // Fifty steps of 0.02 s are one second, so the distance covered equals the velocity.
  app.RunFrames(50);
  EXPECT_NEAR(Vector3::Distance(rb->position(), {1, 0, 2}), 0.0f, 1e-3f);
  // Writing the transform moves the body but leaves its velocity alone, so the next second adds
  // the same (1, 0, 2) to the new place.
  rb->transform()->SetPosition({0, 5, 0});
  app.RunFrames(50);
  EXPECT_NEAR(Vector3::Distance(rb->position(), {1, 5, 2}), 0.0f, 1e-3f);
  EXPECT_NEAR(Vector3::Distance(rb->velocity(), {1, 0, 2}), 0.0f, 1e-4f);
}

TEST(Compound, ChildCollidersMoveWithTheParentBody) {
  Application app{StepPerFrame()};
  Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* cart = GameObject::Create("Cart");
  cart->transform()->SetPosition({0, 3, 0});
  auto* rb = cart->AddComponent<Rigidbody>();
  GameObject* left = Box("Left", {-1, 3, 0}, Vector3::one, 0, cart->transform());
  // The boxes have volumes 1 and 2, so the centre of mass lies at x = (-1 * 1 + 1 * 2) / 3, about
  // 0.33. Both have their bottom face at y = 2.5, which lets the cart land flat.
  GameObject* right = Box("Right", {1, 3.5f, 0}, {1, 2, 1}, 0, cart->transform());
  EXPECT_EQ(left->GetComponent<Collider>()->attachedRigidbody(), rb);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({1, 10, 0}, Vector3::down, hit));
  EXPECT_EQ(hit.collider->gameObject(), right);
  EXPECT_EQ(hit.rigidbody(), rb);
  // The hit names the box as its collider but the cart as its transform, because the body owns the
  // colliders below it.
  EXPECT_EQ(hit.transform(), cart->transform());
  EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
  // The centre of mass leans to the bigger box.
  EXPECT_GT(rb->worldCenterOfMass().x, 0.2f);
  // Keeps the lopsided cart upright, so that the resting heights follow from the box sizes: half
  // of 1 and half of 2.
  rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
  app.RunFor(3.0f);
  // Resting on the lower box's bottom face.
  EXPECT_NEAR(left->transform()->position().y, 0.5f, 0.05f);
  EXPECT_NEAR(right->transform()->position().y, 1.0f, 0.05f);
  // Without its body the colliders stay where they are, as static ones.
  Object::DestroyImmediate(rb);
  EXPECT_EQ(left->GetComponent<Collider>()->attachedRigidbody(), nullptr);
  ASSERT_TRUE(Physics::Raycast({-1, 10, 0}, Vector3::down, hit));
  EXPECT_EQ(hit.collider->gameObject(), left);
  EXPECT_EQ(hit.rigidbody(), nullptr);
  // Half a second with no body: the box would have dropped by now if anything still moved it.
  app.RunFor(0.5f);
  EXPECT_NEAR(left->transform()->position().y, 0.5f, 0.05f);
}

TEST(Compound, AColliderMovedUnderABodyJoinsIt) {
  Application app{StepPerFrame()};
  Rigidbody* body = BallBody("Body", {0, 0, 0});
  GameObject* box = Box("Box", {3, 0, 0});
  // The box has no body of its own. Its new parent takes it in and carries it up by 2 in the next
  // second, though it lies 3 units to the side.
  box->transform()->SetParent(body->transform());
  body->SetVelocity({0, 2, 0});
  app.RunFrames(50);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({3, 10, 0}, Vector3::down, hit));
  EXPECT_EQ(hit.collider->gameObject(), box);
  EXPECT_EQ(hit.rigidbody(), body);
  EXPECT_NEAR(hit.distance, 10.0f - 2.0f - 0.5f, 1e-2f);
  // Taken out again, it stays behind as a static collider.
  box->transform()->SetParent(nullptr);
  app.RunFrames(50);
  ASSERT_TRUE(Physics::Raycast({3, 10, 0}, Vector3::down, hit));
  EXPECT_EQ(hit.rigidbody(), nullptr);
  // The box stayed at y = 2 with its top at 2.5, while the body went on alone to 4.
  EXPECT_NEAR(hit.distance, 7.5f, 1e-2f);
  EXPECT_NEAR(body->position().y, 4.0f, 1e-2f);
}

TEST(Instantiate, CopiesTheConfiguration) {
  Application app;
  GameObject* original = Box("Crate", {0, 0, 0}, {2, 2, 2});
  original->GetComponent<BoxCollider>()->SetIsTrigger(true);
  // Moves the collider away from the object's origin: with size 2 it fills y = 0 to 2, so a ray
  // from 10 meets it after 8. A copy that lost the centre would give 9.
  original->GetComponent<BoxCollider>()->SetCenter({0, 1, 0});
  auto* rb = original->AddComponent<Rigidbody>();
  rb->SetMass(3.0f);
  rb->SetIsKinematic(true);
  rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
  GameObject* copy = Object::Instantiate(original, {10, 0, 0}, Quaternion::identity);
  auto* box = copy->GetComponent<BoxCollider>();
  auto* crb = copy->GetComponent<Rigidbody>();
  ASSERT_NE(box, nullptr);
  ASSERT_NE(crb, nullptr);
  EXPECT_EQ(box->size(), Vector3(2, 2, 2));
  EXPECT_EQ(box->center(), Vector3(0, 1, 0));
  EXPECT_TRUE(box->isTrigger());
  EXPECT_EQ(crb->mass(), 3.0f);
  EXPECT_TRUE(crb->isKinematic());
  EXPECT_EQ(crb->constraints(), RigidbodyConstraints::FreezeRotation);
  RaycastHit hit;
  // The copy can be hit before any frame has run, and the ray finds it although it is a trigger.
  ASSERT_TRUE(Physics::Raycast({10, 10, 0}, Vector3::down, hit));
  EXPECT_EQ(hit.collider, box);
  EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
}

// Hips, spine and head: capsules that overlap at the joints, kinematic while animated.
struct Ragdoll {
  // Ordered from the hips up. A bone is the child of the one before it and is also joined to it,
  // so the tests can use i - 1 for the bone below.
  std::vector<Rigidbody*> bones;
  explicit Ragdoll(const Vector3& at) {
    Transform* parent = nullptr;
    for (const char* name : {"Hips", "Spine", "Head"}) {
      GameObject* bone = GameObject::Create(name, parent);
      if (parent) {
        // A bone starts 0.5 above the origin of its parent, and that point is the joint the tests
        // look for later.
        bone->transform()->SetLocalPosition({0, 0.5f, 0});
      } else {
        bone->transform()->SetPosition(at);
      }
      auto* cap = bone->AddComponent<CapsuleCollider>();
      // The capsule runs from -0.15 to 0.65 in the bone's own space. The next bone's begins at
      // 0.35, so neighbours overlap by 0.3 and must not push each other apart.
      cap->SetRadius(0.15f);
      cap->SetHeight(0.8f);
      cap->SetCenter({0, 0.25f, 0});
      auto* rb = bone->AddComponent<Rigidbody>();
      rb->SetIsKinematic(true);
      // The hips have nothing to hang from, so they get no joint.
      if (!bones.empty()) {
        auto* joint = bone->AddComponent<CharacterJoint>();
        // The last entry is still the parent bone here, because this bone joins the list only
        // after its joint has been set up.
        joint->SetConnectedBody(bones.back());
        joint->SetSwingLimit(10.0f);
        joint->SetTwistLimit(10.0f);
      }
      bones.push_back(rb);
      parent = bone->transform();
    }
  }
};

TEST(Ragdoll, SwitchingToDynamicKeepsThePose) {
  Application app;
  Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  Ragdoll doll({0, 1, 0});
  // Animated for a while: the spine bends well past the joint's limits, taken from the pose at
  // the switch.
  for (int i = 0; i < 20; ++i) {
    // At the last pass the spine is bent by 38 degrees and the head turned by 38, against joint
    // limits of 10. Limits measured from the upright pose would snap the bones back at the switch.
    doll.bones[1]->transform()->SetLocalRotation(Quaternion::Euler(2.0f * static_cast<float>(i), 0, 0));
    doll.bones[2]->transform()->SetLocalRotation(Quaternion::Euler(0, 2.0f * static_cast<float>(i), 0));
    doll.bones[0]->transform()->SetPosition({0.01f * static_cast<float>(i), 1, 0});
    app.Frame();
  }
  std::vector<Vector3> pos;
  std::vector<Quaternion> rot;
  for (Rigidbody* rb : doll.bones) {
    pos.push_back(rb->position());
    rot.push_back(rb->rotation());
    rb->SetIsKinematic(false);
    // Clears what is left of the animated motion, so that gravity is what moves the bones in the
    // frame that is checked.
    rb->SetVelocity(Vector3::zero);
  }
  app.Frame();
  for (size_t i = 0; i < doll.bones.size(); ++i) {
    SCOPED_TRACE(doll.bones[i]->gameObject()->name());
    EXPECT_LT(Vector3::Distance(doll.bones[i]->position(), pos[i]), 0.01f);
    EXPECT_LT(Quaternion::Angle(doll.bones[i]->rotation(), rot[i]), 1.0f);
    // One step of gravity adds about 0.2, so 0.5 leaves room for the fall but not for a kick from
    // the joints or the overlapping capsules.
    EXPECT_LT(doll.bones[i]->velocity().magnitude(), 0.5f);
  }
  // It falls in one piece: each bone stays at its joint on the bone above.
  app.RunFor(2.0f);
  for (size_t i = 1; i < doll.bones.size(); ++i) {
    Transform* up = doll.bones[i - 1]->transform();
    // The point on the lower bone where the next one was attached, wherever the fall has taken it.
    Vector3 joint = up->TransformPoint({0, 0.5f, 0});
    EXPECT_LT(Vector3::Distance(doll.bones[i]->position(), joint), 0.05f);
  }
  EXPECT_LT(doll.bones[0]->position().y, 0.9f);
}

TEST(Rig, AnimatedBonesAreHitWhereTheyAreNowAndIgnoresHoldPerBone) {
  Application app{StepPerFrame()};
  Ragdoll doll({0, 1, 0});
  app.Frame();
  Collider* head = doll.bones[2]->GetComponent<Collider>();
  RaycastHit hit;
  // Upright, the head stands from y 2 to 2.65 above the spine.
  ASSERT_TRUE(Physics::Raycast({-5, 2.45f, 0}, Vector3::right, hit));
  EXPECT_EQ(hit.collider, head);
  // Bent forward by the animation in the same frame: hit where it lies now, not where it stood.
  doll.bones[2]->transform()->SetLocalRotation(Quaternion::Euler(90, 0, 0));
  // The bent head lies around y = 2 and is 0.15 thick on either side, so a ray at 2.45 passes over
  // it. No frame has run since the bone was turned.
  EXPECT_FALSE(Physics::Raycast({-5, 2.45f, 0}, Vector3::right, hit));
  const Vector3 tip = doll.bones[2]->transform()->TransformPoint({0, 0.5f, 0});
  ASSERT_TRUE(Physics::Raycast(tip + Vector3::up * 5.0f, Vector3::down, hit));
  EXPECT_EQ(hit.collider, head);
  // The tip is the centre of the capsule's round end, so the surface lies one radius, 0.15, above
  // it.
  EXPECT_NEAR(hit.distance, 5.0f - 0.15f, 1e-3f);
  // Two balls dropped on the head: one ignoring the head falls past it, the other rests on it.
  Rigidbody* through = BallBody("Through", tip + Vector3(0, 1, 0), 0.1f, true);
  // Set back by 0.3, more than the balls' width of 0.2, so the two do not touch and still both
  // stand above the head.
  Rigidbody* resting = BallBody("Resting", tip + Vector3(0, 1, -0.3f), 0.1f, true);
  // Holds for this one pair of colliders, so the other ball still lands on the same head.
  Physics::IgnoreCollision(through->GetComponent<Collider>(), head);
  app.RunFor(1.5f);
  EXPECT_LT(through->position().y, tip.y - 1.0f);
  // The head's radius of 0.15 and the ball's of 0.1 add up to 0.25 above the middle of the lying
  // capsule.
  EXPECT_NEAR(resting->position().y, tip.y + 0.25f, 0.05f);
}

TEST(Rig, ABoneGoingLimpHangsFromTheBonesThatStayAnimated) {
  Application app{StepPerFrame()};
  Ragdoll doll({0, 1, 0});
  app.Frame();
  // Only the head lets go. Its joint now ties a dynamic body to a kinematic one, which must hold
  // its weight without moving.
  doll.bones[2]->SetIsKinematic(false);
  app.RunFor(1.5f);
  // The hips and spine stay put; the head hangs from its joint on the spine.
  EXPECT_LT(Vector3::Distance(doll.bones[0]->position(), {0, 1, 0}), 1e-4f);
  EXPECT_LT(Vector3::Distance(doll.bones[1]->position(), {0, 1.5f, 0}), 1e-4f);
  const Vector3 joint = doll.bones[1]->transform()->TransformPoint({0, 0.5f, 0});
  EXPECT_LT(Vector3::Distance(doll.bones[2]->position(), joint), 0.05f);
  RaycastHit hit;
  // At y = 1.6 the rounded top of the hips is there too, but only about 0.11 wide to each side
  // against the spine's 0.15, so the ray meets the spine first.
  ASSERT_TRUE(Physics::Raycast({-5, 1.6f, 0}, Vector3::right, hit));
  EXPECT_EQ(hit.collider, doll.bones[1]->GetComponent<Collider>()) << "the spine is still there for shots";
}

TEST(Sleep, RestingBodiesSleepAndPushesWakeThem) {
  Application app{StepPerFrame()};
  Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  Rigidbody* ball = BallBody("Ball", {0, 0.6f, 0}, 0.5f, true);
  app.RunFor(4.0f);
  EXPECT_TRUE(ball->IsSleeping());
  ball->AddForce({0, 0, 5}, ForceMode::VelocityChange);
  // The push must wake the ball at once, before a step has run.
  EXPECT_FALSE(ball->IsSleeping());
  app.RunFor(0.2f);
  // At a speed of 5, a fifth of a second covers about 1 unit.
  EXPECT_GT(ball->position().z, 0.5f);
  // Put to sleep while it is still rolling: it has to stop on the spot, hence the exact comparison
  // of its position below.
  ball->Sleep();
  EXPECT_TRUE(ball->IsSleeping());
  Vector3 at = ball->position();
  app.RunFor(0.2f);
  EXPECT_EQ(ball->position(), at);
  EXPECT_EQ(ball->velocity(), Vector3::zero) << "a body put to sleep reports no motion";
  EXPECT_EQ(ball->angularVelocity(), Vector3::zero);
}

TEST(Sleep, ASettledRagdollSleepsWhileASlowRollerKeepsGoing) {
  Application app{StepPerFrame()};
  Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  Ragdoll doll({0, 1, 0});
  app.Frame();
  // The bones go limp together, so the overlapping capsules and the joints must settle without
  // keeping each other awake.
  for (Rigidbody* rb : doll.bones) rb->SetIsKinematic(false);
  // A slow body well above the sleep energy, on the same floor.
  Rigidbody* roller = BallBody("Roller", {5, 0.5f, 0}, 0.5f, true);
  // At 0.4 a second the roller would cover 2.4 units in the 6 s. The bound of 1 leaves room for
  // friction but fails if it is put to sleep early.
  roller->SetVelocity({0, 0, 0.4f});
  app.RunFor(6.0f);
  for (Rigidbody* rb : doll.bones) {
    SCOPED_TRACE(rb->gameObject()->name());
    EXPECT_TRUE(rb->IsSleeping()) << "a ragdoll at rest stops costing steps";
  }
  EXPECT_FALSE(roller->IsSleeping());
  EXPECT_GT(roller->position().z, 1.0f);
}

}  // namespace
}  // namespace sl::test
