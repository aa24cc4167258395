/*
 * Drives navigation agents over the walled floor frame by frame and checks where they end up, how
 * they turn, and what they do when the mesh or their transform changes under them. The walks share
 * one pattern: build the level, place an agent, set a destination, run frames, then read the
 * remaining distance, velocity and position. A frame counts as 1/60 s, so a limit of 60 * 10
 * frames means ten seconds. Tests that loop over cases destroy the agent at the end of a pass, so
 * that the next one starts alone on the floor.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "tests/engine/navigation/NavFixture.h"

using namespace sl;
using sl::test::NavLevel;

namespace {

// Adds a walk loop to the level fixture, for tests that care about the end of a walk and not about
// the frames on the way.
struct AgentWalk : NavLevel {
  // Runs frames until the agent stands still at its path's end, up to a limit; returns the frames run.
  int WalkUntilArrived(NavMeshAgent* a, int maxFrames = 60 * 20) {
    // The default limit is 1200 frames. Running out gives the same number as arriving in the last
    // frame, so callers compare the result with a lower bound, 600 or 900.
    for (int i = 0; i < maxFrames; ++i) {
      app.Frame();
      // Both halves are needed: an agent that has not set off has no speed but a long way left,
      // and one already inside its stopping distance may still be braking.
      if (a->remainingDistance() <= a->stoppingDistance && a->velocity().magnitude() < 1e-3f) return i + 1;
    }
    return maxFrames;
  }
};

TEST_F(AgentWalk, ReachesTheDestinationRoundTheWallAndStopsWithinStoppingDistance) {
  MakeLevel();
  const std::vector<float> stoppingDistances = {0.0f, 0.5f, 2.0f};
  for (float stop : stoppingDistances) {
    NavMeshAgent* a = Agent({0, 0, -4}, stop);
    const Vector3 target{0, 0, 6};
    ASSERT_TRUE(a->SetDestination(target)) << stop;
    EXPECT_FALSE(a->pathPending());
    EXPECT_TRUE(a->hasPath());
    float last = a->remainingDistance();
    // The straight line is 10 long but runs through the wall. Round the end at x = 4 the way is
    // about 13, so 11 tells a real detour from a straight path, before a single frame has run.
    EXPECT_GT(last, 11.0f) << "known at once";
    Vector3 prev = a->transform()->position();
    bool fell = true, crossed = false, offMesh = false;
    int frames = 0;
    for (; frames < 60 * 20; ++frames) {
      app.Frame();
      Vector3 p = a->transform()->position();
      // Tests the piece walked in this frame, not just its end point, so a corner cut between two
      // frames shows up. The margin widens the wall to z = 1.45 to 2.55 and x = -8.3 to 4.3.
      crossed |= CrossesWall(prev, p, 0.3f);
      offMesh |= std::fabs(p.y) > 0.05f;
      // The 1e-3 allows for rounding; a larger rise means the agent turned back or took a longer
      // path.
      if (a->remainingDistance() > last + 1e-3f) fell = false;
      last = a->remainingDistance();
      prev = p;
      // The same arrival rule as in WalkUntilArrived, written out here because the checks above
      // need the state after every frame.
      if (last <= a->stoppingDistance && a->velocity().magnitude() < 1e-3f) break;
    }
    // The loop gives up at 1200 frames, so an agent that never arrives fails here as well as one
    // that dawdles.
    EXPECT_LT(frames, 60 * 10) << stop;
    EXPECT_TRUE(fell) << "remaining distance falls on the way, stop " << stop;
    EXPECT_FALSE(crossed) << stop;
    EXPECT_FALSE(offMesh) << stop;
    float left = Vector3::Distance(a->transform()->position(), target);
    EXPECT_LE(a->remainingDistance(), stop + 1e-3f) << stop;
    // The remaining distance runs along the path, yet it can be compared with the straight
    // distance: even with a stop of 2 the agent is past the wall and on the last straight leg,
    // which is over 5 long.
    EXPECT_NEAR(left, stop, 0.05f) << "stops at the stopping distance, not before, stop " << stop;
    EXPECT_NEAR(a->desiredVelocity().magnitude(), 0.0f, 1e-4f);
    // Stays put once there.
    Vector3 there = a->transform()->position();
    app.RunFrames(30);
    EXPECT_LT(Vector3::Distance(there, a->transform()->position()), 1e-3f) << stop;
    Object::DestroyImmediate(a->gameObject());
  }
}

TEST_F(AgentWalk, WalksAtItsSpeedAndFacesItsWay) {
  MakeLevel();
  NavMeshAgent* a = Agent({-6, 0, -6});
  a->speed = 2.0f;
  // At 100 the full speed of 2 is reached in 0.02 s, little more than a frame, so one second
  // covers nearly 2 units: from x = -6 to about -4.
  a->acceleration = 100.0f;
  ASSERT_TRUE(a->SetDestination({6, 0, -6}));
  app.RunFor(1.0f);
  EXPECT_NEAR(a->transform()->position().x, -4.0f, 0.1f);
  EXPECT_NEAR(a->velocity().magnitude(), 2.0f, 0.05f);
  EXPECT_NEAR(a->desiredVelocity().x, 2.0f, 1e-3f);
  EXPECT_NEAR(Vector3::Angle(a->transform()->forward(), Vector3::right), 0.0f, 1.0f);
  // Nothing stands in the way along z = -6, so the next corner to steer for is the destination
  // itself.
  EXPECT_NEAR(a->steeringTarget().x, 6.0f, 0.05f);
}

TEST_F(AgentWalk, SpeedZeroTurnsInPlace) {
  MakeLevel();
  NavMeshAgent* a = Agent({0, 0, -4});
  a->speed = 0.0f;
  a->angularSpeed = 90.0f;
  const Vector3 start = a->transform()->position();
  // The target lies to the agent's left (-x), a quarter turn away.
  ASSERT_TRUE(a->SetDestination({-6, 0, -4}));
  // At 90 degrees a second, half a second makes 45 of the 90 degrees and leaves 45. The tolerance
  // of 3 is two frames of turning at 1.5 each.
  app.RunFor(0.5f);
  EXPECT_NEAR(Vector3::Angle(a->transform()->forward(), Vector3::left), 45.0f, 3.0f) << "turns at its rate";
  app.RunFor(1.0f);
  EXPECT_LT(Vector3::Distance(a->transform()->position(), start), 1e-3f);
  EXPECT_NEAR(Vector3::Angle(a->transform()->forward(), Vector3::left), 0.0f, 1.0f);
  // Turning uses up none of the path: the agent still stands 6 units from its target, with a path
  // but no speed to walk it.
  EXPECT_NEAR(a->remainingDistance(), 6.0f, 0.05f);
  EXPECT_EQ(a->desiredVelocity().magnitude(), 0.0f);
}

TEST_F(AgentWalk, SetVelocityMovesItAlongTheMesh) {
  MakeLevel();
  struct Case {
    const char* name;
    Vector3 start, velocity;
    float seconds, timeScale;
    Vector3 expect;
    float tolerance;
  };
  // With no path the velocity eases off at the acceleration (8) within each step, as when
  // root motion sets it every frame: 2 - 8/60 per second of frames.
  const float eased = 2.0f - 8.0f / 60.0f;
  // Open floor: 2 - 8/60 is about 1.87, so x ends near -4.13. Into the wall: 3 a second for 2 s
  // would reach z = 4, but the walkable edge lies at 1.75 - 0.6 = 1.15. At an angle: the easing of
  // 8/60 is shared by both axes, hence the division by the root of 2, and x goes on to about 1.91
  // while z is held at the edge.
  const std::vector<Case> cases = {
      {"open floor", {-6, 0, -6}, {2, 0, 0}, 1.0f, 1.0f, {-6 + eased, 0, -6}, 0.05f},
      {"into the wall stops at its clearance", {0, 0, -2}, {0, 0, 3}, 2.0f, 1.0f, {0, 0, 1.15f}, 0.35f},
      {"into the wall at an angle slides along it", {0, 0, 0.5f}, {2, 0, 2}, 1.0f, 1.0f,
       {2.0f - 8.0f / 60.0f / std::sqrt(2.0f), 0, 1.15f}, 0.35f},
      {"paused", {-6, 0, -6}, {2, 0, 0}, 1.0f, 0.0f, {-6, 0, -6}, 1e-4f},
  };
  for (const Case& c : cases) {
    NavMeshAgent* a = Agent(c.start);
    a->updateRotation = false;
    Time::timeScale = c.timeScale;
    int frames = static_cast<int>(std::lround(c.seconds * 60.0f));
    for (int i = 0; i < frames; ++i) {
      // Set again before each frame, because the velocity eases off within the step.
      a->SetVelocity(c.velocity);
      app.Frame();
    }
    // The time scale is shared by the whole program, so it goes back to 1 before the next case and
    // the next test.
    Time::timeScale = 1.0f;
    Vector3 p = a->transform()->position();
    EXPECT_NEAR(p.x, c.expect.x, c.tolerance) << c.name;
    EXPECT_NEAR(p.y, 0.0f, 0.05f) << c.name;
    EXPECT_NEAR(p.z, c.expect.z, c.tolerance) << c.name;
    Object::DestroyImmediate(a->gameObject());
  }
}

TEST_F(AgentWalk, RootMotionVelocityStillFollowsThePath) {
  MakeLevel();
  NavMeshAgent* a = Agent({0, 0, -4}, 0.5f);
  a->updateRotation = false;
  ASSERT_TRUE(a->SetDestination({0, 0, 6}));
  // Each frame, after the agent's step, set the velocity the way an animation would: the
  // desired velocity at a fixed walking pace.
  for (int i = 0; i < 60 * 15 && a->remainingDistance() > a->stoppingDistance; ++i) {
    app.Frame();
    Vector3 d = a->desiredVelocity();
    // A zero desired velocity has no direction to normalise, so the agent is told to stand still
    // instead.
    a->SetVelocity(d.sqrMagnitude() > 0 ? d.normalized() * 1.5f : Vector3::zero);
  }
  EXPECT_LE(a->remainingDistance(), 0.5f + 1e-3f);
  EXPECT_NEAR(Vector3::Distance(a->transform()->position(), {0, 0, 6}), 0.5f, 0.1f);
}

TEST_F(AgentWalk, DisabledOrStoppedAgentsDoNotMove) {
  MakeLevel();
  struct Case {
    const char* name;
    std::function<void(NavMeshAgent*)> act;
  };
  const std::vector<Case> cases = {
      {"disabled", [](NavMeshAgent* a) { a->SetEnabled(false); }},
      {"object inactive", [](NavMeshAgent* a) { a->gameObject()->SetActive(false); }},
      {"stopped", [](NavMeshAgent* a) { a->SetIsStopped(true); }},
  };
  for (const Case& c : cases) {
    NavMeshAgent* a = Agent({-6, 0, -6});
    ASSERT_TRUE(a->SetDestination({6, 0, -6}));
    app.RunFrames(10);
    c.act(a);
    app.RunFrames(60);  // a stopped agent brakes first
    // Measured only after a second has passed, so the braking of the stopped agent does not count
    // as movement.
    Vector3 p = a->transform()->position();
    app.RunFrames(30);
    EXPECT_LT(Vector3::Distance(p, a->transform()->position()), 1e-4f) << c.name;
    Object::DestroyImmediate(a->gameObject());
  }
}

TEST_F(AgentWalk, StoppedAgentKeepsItsPathAndGoesOnWhenResumed) {
  MakeLevel();
  NavMeshAgent* a = Agent({-6, 0, -6});
  ASSERT_TRUE(a->SetDestination({6, 0, -6}));
  // Stopped before the first frame, so the agent has not moved and the whole path of 12 is still
  // ahead of it.
  a->SetIsStopped(true);
  app.RunFrames(30);
  EXPECT_TRUE(a->hasPath());
  EXPECT_NEAR(a->remainingDistance(), 12.0f, 0.05f);
  a->SetIsStopped(false);
  EXPECT_LT(WalkUntilArrived(a), 60 * 10);
  EXPECT_NEAR(a->transform()->position().x, 6.0f, 0.05f);
}

TEST_F(AgentWalk, UpdatePositionOffLeavesTheTransformAndMovesNextPosition) {
  MakeLevel();
  NavMeshAgent* a = Agent({-6, 0, -6});
  a->updatePosition = false;
  ASSERT_TRUE(a->SetDestination({6, 0, -6}));
  app.RunFor(1.0f);
  // Compared exactly: with updatePosition off the walk must not write to the transform at all, and
  // the progress shows in nextPosition alone.
  EXPECT_EQ(a->transform()->position(), Vector3(-6, 0, -6));
  EXPECT_GT(a->nextPosition().x, -5.0f);
}

TEST_F(AgentWalk, BaseOffsetLiftsTheTransformAboveTheMesh) {
  MakeLevel();
  NavMeshAgent* a = Agent({-6, 1, -6});
  a->baseOffset = 1.0f;
  ASSERT_TRUE(a->SetDestination({6, 0, -6}));
  app.RunFor(1.0f);
  // The transform stands at the mesh height plus the offset, 0 + 1, while nextPosition stays on
  // the mesh at 0.
  EXPECT_NEAR(a->transform()->position().y, 1.0f, 0.05f);
  EXPECT_NEAR(a->nextPosition().y, 0.0f, 0.05f);
}

TEST_F(AgentWalk, WarpPlacesOnTheMeshOrRefuses) {
  MakeLevel();
  NavMeshAgent* a = Agent({-6, 0, -6});
  ASSERT_TRUE(a->SetDestination({6, 0, -6}));
  EXPECT_FALSE(a->Warp({0, 50, 0}));
  EXPECT_TRUE(a->hasPath()) << "a refused warp changes nothing";
  // Lands on the mesh below the given point, so y = 0.3 becomes 0. A warp that succeeds drops the
  // path, and the agent then stays where it was put.
  EXPECT_TRUE(a->Warp({3, 0.3f, -3}));
  EXPECT_FALSE(a->hasPath());
  EXPECT_NEAR(a->transform()->position().x, 3.0f, 1e-3f);
  EXPECT_NEAR(a->transform()->position().y, 0.0f, 0.05f);
  app.RunFrames(10);
  EXPECT_NEAR(a->transform()->position().x, 3.0f, 1e-3f);
}

TEST_F(AgentWalk, AgentOffTheMeshStaysAndRefusesDestinations) {
  MakeLevel();
  NavMeshAgent* a = Agent({0, 40, 0});
  EXPECT_FALSE(a->isOnNavMesh());
  EXPECT_FALSE(a->SetDestination({6, 0, -6}));
  app.RunFrames(10);
  EXPECT_EQ(a->transform()->position(), Vector3(0, 40, 0));
  // Moved down to the floor it attaches.
  a->transform()->SetPosition({0, 0.2f, -5});
  // No frame runs between the move and the question, so the new place must count at once.
  EXPECT_TRUE(a->isOnNavMesh());
  EXPECT_TRUE(a->SetDestination({6, 0, -6}));
}

TEST_F(AgentWalk, OutOfReachTargetLeadsToTheNearestReachablePoint) {
  MakeLevel();
  Box("PenN", {7, 1, 9}, {4, 2, 0.5f});
  Box("PenS", {7, 1, 5}, {4, 2, 0.5f});
  Box("PenE", {9, 1, 7}, {0.5f, 2, 4});
  Box("PenW", {5, 1, 7}, {0.5f, 2, 4});
  // The pen was added after the level, so the mesh has to be built again before the agent asks for
  // a path.
  surface->BuildNavMesh();
  NavMeshAgent* a = Agent({0, 0, -6}, 0.1f);
  ASSERT_TRUE(a->SetDestination({7, 0, 7}));
  EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathPartial);
  EXPECT_LT(WalkUntilArrived(a), 60 * 15);
  EXPECT_LE(a->remainingDistance(), 0.1f + 1e-3f);
  // The pen's outer faces are 2.25 from its middle, so an agent kept outside ends further off than
  // 1.5. The destination it reports is still the point asked for, not the point reached.
  EXPECT_GT(Vector3::Distance(a->transform()->position(), {7, 0, 7}), 1.5f);
  EXPECT_EQ(a->destination(), Vector3(7, 0, 7));
}

TEST_F(AgentWalk, ATransformMovedByTheGameIsFollowed) {
  MakeLevel();
  NavMeshAgent* a = Agent({-6, 0, -6});
  ASSERT_TRUE(a->SetDestination({6, 0, -6}));
  app.RunFrames(5);
  // A short nudge slides the agent; a long jump re-places it; both keep walking to the target.
  a->transform()->SetPosition(a->transform()->position() + Vector3{0, 0, 0.5f});
  app.Frame();
  EXPECT_NEAR(a->transform()->position().z, -5.5f, 0.05f);
  a->transform()->SetPosition({-6, 0, 6});
  app.Frame();
  EXPECT_NEAR(a->transform()->position().z, 6.0f, 0.05f);
  // The old path was 12 long. From the new place even the straight line to the target is about 17,
  // so a larger value shows that the path was planned afresh.
  EXPECT_GT(a->remainingDistance(), 12.0f) << "round the wall from the far side";
  EXPECT_LT(WalkUntilArrived(a), 60 * 15);
  EXPECT_NEAR(Vector3::Distance(a->transform()->position(), {6, 0, -6}), 0.0f, 0.05f);
}

TEST_F(AgentWalk, RebuildMidWalkReattachesAndReplans) {
  MakeLevel();
  NavMeshAgent* a = Agent({0, 0, -4});
  ASSERT_TRUE(a->SetDestination({0, 0, 6}));
  app.RunFrames(20);
  float before = a->remainingDistance();
  // The wall now covers x = 4 to 16 and leaves the line to the target open.
  wall->transform()->SetPosition({10, 1, 2});
  surface->BuildNavMesh();
  app.Frame();
  EXPECT_TRUE(a->isOnNavMesh());
  EXPECT_TRUE(a->hasPath());
  float straight = Vector3::Distance(a->transform()->position(), {0, 0, 6});
  EXPECT_NEAR(a->remainingDistance(), straight, 0.05f) << "the new path runs straight";
  // One frame of walking cannot take a whole unit off the distance; the drop comes from the
  // shorter path.
  EXPECT_LT(a->remainingDistance(), before - 1.0f);
  EXPECT_LT(WalkUntilArrived(a), 60 * 10);
  EXPECT_NEAR(Vector3::Distance(a->transform()->position(), {0, 0, 6}), 0.0f, 0.05f);
}

TEST_F(AgentWalk, DestroyingAgentsMidWalkIsSafe) {
  MakeLevel();
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 6; ++i) {
    NavMeshAgent* a = Agent({-6.0f + 2.0f * static_cast<float>(i), 0, -6});
    ASSERT_TRUE(a->SetDestination({0, 0, 6}));
    agents.push_back(a);
  }
  app.RunFrames(10);
  Object::Destroy(agents[0]);                 // the component, at the end of the frame
  Object::Destroy(agents[1]->gameObject());   // the whole object
  Object::DestroyImmediate(agents[2]);        // at once
  agents[3]->gameObject()->SetActive(false);  // inactive, then destroyed
  Object::Destroy(agents[3]->gameObject());
  app.RunFrames(10);
  NavigationSystem* nav = NavigationSystem::Current();
  ASSERT_NE(nav, nullptr);
  // Six agents were made and four went, each in a different way, which leaves the last two.
  EXPECT_EQ(nav->agentCount(), 2);
  EXPECT_LT(WalkUntilArrived(agents[5]), 60 * 15);
}

TEST_F(AgentWalk, DestroyingTheSurfaceMidWalkIsSafe) {
  MakeLevel();
  NavMeshAgent* a = Agent({0, 0, -4});
  ASSERT_TRUE(a->SetDestination({0, 0, 6}));
  app.RunFrames(20);
  Object::Destroy(surface->gameObject());
  app.Frame();  // destroyed at this frame's end
  Vector3 p = a->transform()->position();
  app.RunFrames(20);
  EXPECT_FALSE(a->isOnNavMesh());
  // With no mesh under it the agent stands still, but it keeps the destination it was given
  // before.
  EXPECT_LT(Vector3::Distance(p, a->transform()->position()), 1e-4f);
  EXPECT_FALSE(a->SetDestination({0, 0, 6}));
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition(p, hit, 1.0f, NavMesh::AllAreas));
  // A new surface takes the agent on to its destination.
  GameObject::Create("Surface2")->AddComponent<NavMeshSurface>();
  app.Frame();
  EXPECT_TRUE(a->isOnNavMesh());
  EXPECT_LT(WalkUntilArrived(a), 60 * 15);
  EXPECT_NEAR(Vector3::Distance(a->transform()->position(), {0, 0, 6}), 0.0f, 0.05f);
}

TEST_F(AgentWalk, DestroyingEverythingAtOnceIsSafe) {
  MakeLevel();
  NavMeshAgent* a = Agent({0, 0, -4});
  ASSERT_TRUE(a->SetDestination({0, 0, 6}));
  app.RunFrames(5);
  // The surface goes first, so the agent is destroyed while it has a path and no mesh under it.
  Object::DestroyImmediate(surface->gameObject());
  Object::DestroyImmediate(a->gameObject());
  app.RunFrames(5);
  EXPECT_EQ(NavigationSystem::Current()->agentCount(), 0);
}

}  // namespace
