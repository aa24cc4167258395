// Sight, hearing and alarm mode of the soldiers.
#include "AiFixture.h"
#include "engine/core/Debug.h"
#include "engine/physics/SphereCollider.h"
#include "game/ai/AlertManagement.h"
#include "game/ai/EngageDecision.h"
#include "game/ai/FocusDecision.h"
#include "game/ai/HearDecision.h"
#include "game/ai/LookDecision.h"
#include "game/ai/TargetScan.h"
#include "game/ai/TargetDeadDecision.h"

namespace sl::aitest {
namespace {

// Puts sight, hearing and focus decisions to soldiers built in code and checks both the answer and
// what the soldier remembers. SetUp lays the floor and the navigation before each test; the test
// then adds the player, walls or listeners. Several tests clear `checkedOnLoop` by hand, because a
// soldier keeps its line-of-sight answer for the rest of the tick. The alert tests use AlertProbe
// listeners instead, whose `heard` list keeps the places reported to them in order.
struct Senses : AiLevel {
  void SetUp() override {
    Floor();
    BuildNav();
  }
  // An object on the soldiers' layer with one collider and an ear.
  AlertProbe* Listener(const Vector3& at) {
    GameObject* go = GameObject::Create("Listener");
    go->SetLayer(kSoldierLayer);
    go->transform()->SetPosition(at);
    go->AddComponent<SphereCollider>()->SetRadius(0.3f);
    return go->AddComponent<AlertProbe>();
  }
};

TEST_F(Senses, AlarmModeSoldiersAreBlindUntilTheirRadiiChange) {
  // With alarm mode on, the soldier comes up with view and perception radii of zero, so a player
  // standing 20 ahead in the open goes unseen.
  Director(true);
  Player({0, 0, 20});
  StateController* soldier = Soldier({0, 0, 0});
  const float near = soldier->nearRadius;
  LookDecision look;
  EXPECT_EQ(soldier->viewRadius, 0.0f);
  EXPECT_EQ(soldier->perceptionRadius, 0.0f);
  EXPECT_FALSE(look.Decide(soldier));
  soldier->SendMessage("ChangeRadius");
  EXPECT_EQ(soldier->viewRadius, 350.0f);
  EXPECT_EQ(soldier->viewAngle, 90.0f);
  EXPECT_EQ(soldier->perceptionRadius, 120.0f);
  EXPECT_EQ(soldier->nearRadius, near) << "the near radius keeps its creation value";
  // No frame runs between the two looks, so an answer kept from the first would still stand.
  // Clearing the flag makes the second look cast again with the new radii.
  soldier->checkedOnLoop = false;
  EXPECT_TRUE(look.Decide(soldier));
  EXPECT_TRUE(soldier->targetInSight);
  EXPECT_EQ(soldier->personalTarget, player->transform()->position());
}

TEST_F(Senses, SightNeedsTheConeAndAClearLine) {
  struct Case {
    const char* what;
    Vector3 playerFeet;
    bool wall;
    bool seen;
  } cases[] = {
      {"ahead", {0, 0, 20}, false, true},
      {"behind", {0, 0, -20}, false, false},
      {"beyond the view radius", {0, 0, 70}, false, false},
      {"behind a wall", {0, 0, 20}, true, false},
      {"ahead, at the edge of the cone", {14, 0, 8.5f}, false, true},
  };
  // The last case stands about 59 degrees off the forward axis (14 across, 8.5 ahead) at a
  // distance of 16.4, so the angle is what it tests, not the range.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app.Frame();  // a new player is among the targets from the next frame
    // The wall is 4 wide and 3 high around {0, 1.5, 10}, which puts it across the straight line to
    // a player at z = 20.
    GameObject* wall = c.wall ? Cover({0, 1.5f, 10}, {4, 3, 0.5f}, kWallLayer) : nullptr;
    Player(c.playerFeet);
    StateController* soldier = Soldier({0, 0, 0});
    app.Frame();
    // The frame just run may have left a sight answer behind; the decision has to work out its
    // own.
    soldier->checkedOnLoop = false;
    LookDecision look;
    EXPECT_EQ(look.Decide(soldier), c.seen);
    EXPECT_EQ(soldier->targetInSight, c.seen);
    // Immediate destruction leaves no soldier, player or wall of this case standing when the next
    // one is set up.
    Object::DestroyImmediate(soldier->gameObject());
    Object::DestroyImmediate(player);
    if (wall) Object::DestroyImmediate(wall);
  }
}

TEST_F(Senses, TargetsAreGatheredOncePerFrameAndMeasuredToTheirSurface) {
  GameObject* wide = Cover({0, 1, 10}, {8, 2, 1}, kPlayerLayer);  // centre 10 away, face 9.5
  std::vector<Collider*> found;
  app.Frame();
  // The face is 9.5 away: a radius of 9.6 reaches it and 9.4 does not, though the centre at 10
  // lies outside both.
  TargetScan::Overlap({0, 1, 0}, 9.6f, general->targetMask, found);
  ASSERT_EQ(found.size(), 1u);
  TargetScan::Overlap({0, 1, 0}, 9.4f, general->targetMask, found);
  EXPECT_TRUE(found.empty());
  GameObject* late = Cover({0, 1, 3}, {1, 1, 1}, kPlayerLayer);
  TargetScan::Overlap({0, 1, 0}, 9.6f, general->targetMask, found);
  EXPECT_EQ(found.size(), 1u) << "a target that joins mid-frame counts from the next frame";
  app.Frame();
  TargetScan::Overlap({0, 1, 0}, 9.6f, general->targetMask, found);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0]->gameObject(), wide) << "in creation order";
  // Who is a candidate is settled once a frame, but whether a collider is enabled and which layer
  // it is on are looked at in each query. That is why no frame is needed here or after the layer
  // change below.
  late->GetComponent<Collider>()->SetEnabled(false);
  TargetScan::Overlap({0, 1, 0}, 9.6f, general->targetMask, found);
  EXPECT_EQ(found.size(), 1u) << "a disabled collider is gone at once";
  wide->SetLayer(kCoverLayer);
  TargetScan::Overlap({0, 1, 0}, 9.6f, general->targetMask, found);
  EXPECT_TRUE(found.empty()) << "so is one moved off the target layers";
}

TEST_F(Senses, TwoShotsInOneSecondAlertOnceAtTheLaterPlace) {
  auto* alerts = GameObject::Create("GameController")->AddComponent<AlertManagement>();
  alerts->alertRadius = 10.0f;
  AlertProbe* ear = Listener({0, 1, 0});
  AlertProbe* far = Listener({30, 1, 0});
  app.Frame();  // the pings start one second after this
  alerts->RootAlertNearby({2, 1, 0});
  app.RunFor(0.3f);
  // The second shot comes 0.3 s after the first, before the first ping at about 1 s, and replaces
  // its place. The probe at x = 30 is 27 away from it, well past the radius of 10.
  alerts->RootAlertNearby({3, 1, 1});
  app.RunFor(1.0f);
  ASSERT_EQ(ear->heard.size(), 1u);
  EXPECT_EQ(ear->heard[0], Vector3(3, 1, 1));
  EXPECT_TRUE(far->heard.empty());
  // Brings the total to about 2.4 s, so another ping has come round with nothing to report.
  app.RunFor(1.1f);
  EXPECT_EQ(ear->heard.size(), 1u) << "no new shot, no new alert";
}

TEST_F(Senses, ExtraWavesPassTheShotOnFromEachListener) {
  auto* alerts = GameObject::Create("GameController")->AddComponent<AlertManagement>();
  alerts->alertRadius = 5.0f;
  alerts->extraWaves = 1;
  AlertProbe* first = Listener({4, 1, 0});
  AlertProbe* second = Listener({8, 1, 0});
  AlertProbe* third = Listener({12.5f, 1, 0});
  // Called directly, so there is no ping to wait for. With a radius of 5 the shot reaches the ear
  // at 4 but not the one at 8. The extra wave from 4 reaches 8 and the first ear again. The ear at
  // 12.5 is 4.5 from the second, but hearing it there would take a second extra wave.
  alerts->AlertNearby({0, 1, 0}, {0, 1, 0}, 0);
  EXPECT_EQ(first->heard.size(), 2u) << "once from the shot, once more in the wave it starts itself";
  ASSERT_EQ(second->heard.size(), 1u);
  EXPECT_EQ(second->heard[0], Vector3(0, 1, 0)) << "the shot's place is passed on";
  EXPECT_TRUE(third->heard.empty());
}

TEST_F(Senses, HearingRemembersTheShotUnlessThePlayerIsDead) {
  Player({0, 0, 20});
  StateController* soldier = Soldier({0, 0, 0});
  soldier->SendMessage("AlertCallback", Vector3{5, 0, 5});
  EXPECT_TRUE(soldier->variables.hearAlert);
  EXPECT_EQ(soldier->personalTarget, Vector3(5, 0, 5));
  HearDecision hear;
  EXPECT_TRUE(hear.Decide(soldier));
  EXPECT_FALSE(soldier->variables.hearAlert) << "a heard shot is answered once";

  playerHealth->dead = true;
  soldier->variables.hearAlert = false;
  // With the player dead the call changes neither the flag nor the remembered place, so {9, 0, 9}
  // is dropped.
  soldier->AlertCallback({9, 0, 9});
  EXPECT_FALSE(soldier->variables.hearAlert);
  EXPECT_EQ(soldier->personalTarget, Vector3(5, 0, 5));
}

TEST_F(Senses, AStillTargetInsideThePerceptionRadiusIsNotHeard) {
  Player({0, 0, -5});
  StateController* soldier = Soldier({0, 0, 0});
  HearDecision hear;
  hear.OnEnableDecision(soldier);
  EXPECT_FALSE(hear.Decide(soldier));
  // Asked twice without movement: a repeated check alone must not turn a still target into a heard
  // one.
  EXPECT_FALSE(hear.Decide(soldier));
  player->transform()->SetPosition(player->transform()->position() + Vector3{1, 0, 0});
  EXPECT_TRUE(hear.Decide(soldier));
  EXPECT_EQ(soldier->personalTarget, player->transform()->position());
  EXPECT_TRUE(hear.Decide(soldier)) << "once it has moved it is heard on every check";
}

TEST_F(Senses, TargetDeadNeedsAHealthComponent) {
  Player({0, 0, 20});
  StateController* soldier = Soldier({0, 0, 0}, 0, nullptr, "Rifleman");
  TargetDeadDecision dead;
  EXPECT_FALSE(dead.Decide(soldier));
  playerHealth->dead = true;
  EXPECT_TRUE(dead.Decide(soldier));
  // Removes just the component; the player object stays a target, which is the case the error
  // message is for.
  Object::DestroyImmediate(playerHealth);
  LogCapture log;
  EXPECT_FALSE(dead.Decide(soldier));
  // The message joins the soldier's name on without a space, and the expected text has to match
  // that.
  EXPECT_TRUE(log.Contains("Assign a health manager toRifleman", LogType::Error));
}

TEST_F(Senses, EngagementLastsThirtySecondsWithoutContactThenEndsOnce) {
  Player({0, 0, -40});  // behind and out of reach
  StateController* soldier = Soldier({0, 0, 0});
  EngageDecision engage;
  engage.isViewing = std::make_shared<LookDecision>();
  engage.targetNear = std::make_shared<FocusDecision>();
  auto& timer = soldier->variables.blindEngageTimer;
  // The timer is stepped by hand rather than by running frames. The loop leaves off when it
  // reaches 30, so the next ask is the one that ends the engagement and sets the count back to
  // zero.
  for (timer = 0.0f; timer < 30.0f; timer += 0.5f) {
    soldier->checkedOnLoop = false;
    ASSERT_TRUE(engage.Decide(soldier)) << "at " << timer << " s";
  }
  EXPECT_FALSE(engage.Decide(soldier));
  EXPECT_EQ(timer, 0.0f);
  EXPECT_TRUE(engage.Decide(soldier)) << "the count starts again";

  // Starts from the middle of the count, so that a zero afterwards can come only from contact and
  // not from running out.
  timer = 12.0f;
  player->transform()->SetPosition({0, 0.9f, 20});
  soldier->checkedOnLoop = false;
  EXPECT_TRUE(engage.Decide(soldier));
  EXPECT_EQ(timer, 0.0f) << "contact resets the count";
}

TEST_F(Senses, NestedFocusKeepsTheRadiusOfItsAsset) {
  Player({0, 0, 8});
  StateController* soldier = Soldier({0, 0, 0});
  auto focus = std::make_shared<FocusDecision>();
  focus->sense = Sense::PERCEPTION;
  focus->radius = 5.0f;  // as stored in the asset
  auto engage = std::make_shared<EngageDecision>();
  engage->targetNear = focus;
  auto state = std::make_shared<State>();
  state->transitions.push_back({engage, nullptr, nullptr});
  state->OnEnableActions(soldier);
  EXPECT_EQ(focus->radius, 5.0f) << "state entry does not prepare a decision held inside another";
  soldier->checkedOnLoop = false;
  // The player is 8 away and the stored radius is 5, so nothing is found. Once prepared, the
  // decision takes the soldier's perception radius, and the same player at the same place is
  // found.
  EXPECT_FALSE(focus->Decide(soldier));
  focus->OnEnableDecision(soldier);  // prepared as a transition's own decision
  EXPECT_EQ(focus->radius, soldier->perceptionRadius);
  EXPECT_TRUE(focus->Decide(soldier));
}

}  // namespace
}  // namespace sl::aitest
