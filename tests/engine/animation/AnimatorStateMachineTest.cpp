/*
 * Drives an Animator through controllers written as JSON and checks which state it is in, how far
 * the state's time has run, and which events and behaviour callbacks reach AnimLog. A typical test
 * builds its animator, sets parameters or asks for a state, then steps the app, because changes of
 * state happen in an update and not in the call that asks for them. Frames last 1/8 s, which
 * floats hold exactly, so the expected times follow from counting frames. An added or dropped
 * frame therefore shifts the numbers that come after it.
 */
#include <gtest/gtest.h>

#include "tests/engine/animation/AnimationFixture.h"

using namespace sl;
using test::AnimationFixture;
using test::AnimLog;
using test::EventProbe;
using test::LoggingBehaviour;

namespace {

using StateMachine = AnimationFixture;

// Three states in a row, each step taken on the trigger "Go" at once.
const char* kChain = R"({
  "parameters": [{"name": "Go", "type": "trigger"}, {"name": "Ready", "type": "bool"}],
  "layers": [{"states": [{"name": "A"}, {"name": "B"}, {"name": "C"}],
              "transitions": [
                {"from": "A", "to": "B", "duration": 0, "conditions": [{"parameter": "Go", "mode": "if"}]},
                {"from": "B", "to": "C", "duration": 0, "conditions": [{"parameter": "Go", "mode": "if"},
                                                                    {"parameter": "Ready", "mode": "if"}]}]}]})";

TEST_F(StateMachine, TriggerFiresOneTransitionAndIsConsumed) {
  Animator* a = MakeAnimator(kChain);
  app.Frame();
  ASSERT_EQ(State(a), "A");
  a->SetTrigger("Go");
  app.Frame();
  EXPECT_EQ(State(a), "B");
  // GetBool reads triggers too: true while one is waiting, false once a transition has taken it.
  EXPECT_FALSE(a->GetBool("Go"));  // consumed by A -> B, so B -> C does not follow
  app.RunFrames(3);
  EXPECT_EQ(State(a), "B");
}

TEST_F(StateMachine, TriggerStaysSetUntilATransitionTakesIt) {
  Animator* a = MakeAnimator(kChain);
  // The jump is asked for before the first frame, so the chain starts at B, where the next step
  // needs both Go and Ready.
  a->Play("B");
  app.Frame();
  a->SetTrigger("Go");
  // Go holds in all five frames while Ready does not. A transition that fails on one condition
  // must not use up the trigger that satisfied another.
  app.RunFrames(5);  // B -> C also needs Ready
  EXPECT_EQ(State(a), "B");
  EXPECT_TRUE(a->GetBool("Go"));
  a->SetBool("Ready", true);
  app.Frame();
  EXPECT_EQ(State(a), "C");
  EXPECT_FALSE(a->GetBool("Go"));
}

TEST_F(StateMachine, ResetTriggerWithdrawsIt) {
  Animator* a = MakeAnimator(kChain);
  a->SetTrigger("Go");
  // Set and reset fall between two updates, so no frame sees the trigger and A -> B is not taken.
  a->ResetTrigger("Go");
  app.RunFrames(2);
  EXPECT_EQ(State(a), "A");
}

// Splices the condition text into the conditions array of a two-state controller. The text may
// hold several objects separated by commas, which is how the cases with two conditions are
// written. All four parameter types are declared so that one controller serves each case, and the
// duration of 0 makes the state name change in the same frame the condition holds.
std::string OneCondition(const std::string& condition) {
  return R"({"parameters": [{"name": "b", "type": "bool"}, {"name": "i", "type": "int"},
                            {"name": "f", "type": "float"}, {"name": "t", "type": "trigger"}],
             "layers": [{"states": [{"name": "A"}, {"name": "B"}],
                         "transitions": [{"from": "A", "to": "B", "duration": 0, "conditions": [)" +
         condition + "]}]}]}";
}

// Pairs a condition that should let A go with a near miss that should not. The numeric cases sit
// on the boundary to pin down strict comparison: 0.51 is greater than 0.5 but 0.5 is not, and 1 is
// less than 2 but 2 is not.
TEST_F(StateMachine, ConditionsCompareTheirParameter) {
  struct Case {
    const char* condition;
    // Runs after the animator is built and before its first frame, so the parameter already has
    // its value when the transition is first tested.
    std::function<void(Animator*)> set;
    bool leaves;
  };
  const std::vector<Case> cases = {
      {R"({"parameter": "b", "mode": "if"})", [](Animator* a) { a->SetBool("b", true); }, true},
      {R"({"parameter": "b", "mode": "if"})", [](Animator* a) { a->SetBool("b", false); }, false},
      {R"({"parameter": "b", "mode": "ifNot"})", [](Animator* a) { a->SetBool("b", false); }, true},
      {R"({"parameter": "b", "mode": "ifNot"})", [](Animator* a) { a->SetBool("b", true); }, false},
      {R"({"parameter": "t", "mode": "if"})", [](Animator* a) { a->SetTrigger("t"); }, true},
      {R"({"parameter": "t", "mode": "if"})", [](Animator*) {}, false},
      {R"({"parameter": "f", "mode": "greater", "threshold": 0.5})", [](Animator* a) { a->SetFloat("f", 0.51f); }, true},
      {R"({"parameter": "f", "mode": "greater", "threshold": 0.5})", [](Animator* a) { a->SetFloat("f", 0.5f); }, false},
      {R"({"parameter": "f", "mode": "less", "threshold": 0.5})", [](Animator* a) { a->SetFloat("f", 0.49f); }, true},
      {R"({"parameter": "f", "mode": "less", "threshold": 0.5})", [](Animator* a) { a->SetFloat("f", 0.5f); }, false},
      {R"({"parameter": "i", "mode": "greater", "threshold": 2})", [](Animator* a) { a->SetInteger("i", 3); }, true},
      {R"({"parameter": "i", "mode": "greater", "threshold": 2})", [](Animator* a) { a->SetInteger("i", 2); }, false},
      {R"({"parameter": "i", "mode": "less", "threshold": 2})", [](Animator* a) { a->SetInteger("i", 1); }, true},
      {R"({"parameter": "i", "mode": "less", "threshold": 2})", [](Animator* a) { a->SetInteger("i", 2); }, false},
      {R"({"parameter": "i", "mode": "equals", "threshold": 3})", [](Animator* a) { a->SetInteger("i", 3); }, true},
      {R"({"parameter": "i", "mode": "equals", "threshold": 3})", [](Animator* a) { a->SetInteger("i", 4); }, false},
      {R"({"parameter": "i", "mode": "notEqual", "threshold": 3})", [](Animator* a) { a->SetInteger("i", 4); }, true},
      {R"({"parameter": "i", "mode": "notEqual", "threshold": 3})", [](Animator* a) { a->SetInteger("i", 3); }, false},
      // Every condition of a transition must hold.
      {R"({"parameter": "b", "mode": "if"}, {"parameter": "i", "mode": "equals", "threshold": 1})",
       [](Animator* a) { a->SetBool("b", true); }, false},
      {R"({"parameter": "b", "mode": "if"}, {"parameter": "i", "mode": "equals", "threshold": 1})",
       [](Animator* a) { a->SetBool("b", true); a->SetInteger("i", 1); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.condition);
    Animator* a = MakeAnimator(OneCondition(c.condition));
    c.set(a);
    // One frame is enough: the default state is entered and its transitions are tested in the same
    // update.
    app.Frame();
    EXPECT_EQ(State(a), c.leaves ? "B" : "A");
    // The cases share one app, so the object goes before the next case and its animator takes no
    // part in later frames.
    Object::DestroyImmediate(a->gameObject());
  }
}

TEST_F(StateMachine, ExitTimeLeavesWhenTheStateReachesIt) {
  // One second long, frames of 1/8 s: the time reaches 0.25 in the second frame.
  Animator* a = MakeAnimator(R"({"layers": [{"states": [{"name": "A", "length": 1, "loop": false}, {"name": "B"}],
      "transitions": [{"from": "A", "to": "B", "duration": 0, "hasExitTime": true, "exitTime": 0.25}]}]})");
  app.Frame();
  EXPECT_EQ(State(a), "A");
  // The time is now exactly 0.25, so reaching the exit time counts and it need not be passed.
  app.Frame();
  EXPECT_EQ(State(a), "B");
}

// An exit time on a looping state is a point in each loop, not a threshold that stays open once
// passed. With Go set at 0.75, the exit point at 0.5 is behind, so the next chance is 1.5, twelve
// frames after the start.
TEST_F(StateMachine, LoopingExitTimeWaitsForTheNextLoopWhenTheConditionComesLate) {
  Animator* a = MakeAnimator(R"({"parameters": [{"name": "Go", "type": "bool"}],
      "layers": [{"states": [{"name": "A", "length": 1, "loop": true}, {"name": "B"}],
      "transitions": [{"from": "A", "to": "B", "duration": 0, "hasExitTime": true, "exitTime": 0.5,
                       "conditions": [{"parameter": "Go", "mode": "if"}]}]}]})");
  app.RunFrames(6);  // time 0.75: the exit point of the first loop has passed
  a->SetBool("Go", true);
  app.RunFrames(5);  // time 1.375
  EXPECT_EQ(State(a), "A");
  app.Frame();  // time 1.5
  EXPECT_EQ(State(a), "B");
}

TEST_F(StateMachine, CrossFadeIsATransitionUntilItsDurationHasPassed) {
  Animator* a = MakeAnimator(R"({"parameters": [{"name": "Go", "type": "trigger"}],
      "layers": [{"states": [{"name": "A"}, {"name": "B"}],
      "transitions": [{"from": "A", "to": "B", "duration": 0.5, "conditions": [{"parameter": "Go", "mode": "if"}]}]}]})");
  app.Frame();
  EXPECT_FALSE(a->IsInTransition(0));
  a->SetTrigger("Go");
  app.Frame();
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_EQ(State(a), "A");  // the source stays current while it fades out
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("B"));
    app.Frame();
  }
  EXPECT_FALSE(a->IsInTransition(0));
  EXPECT_EQ(State(a), "B");
  // There is a next state only during a transition; afterwards the info returned is marked as not
  // valid.
  EXPECT_FALSE(a->GetNextAnimatorStateInfo(0).valid());
}

TEST_F(StateMachine, CrossFadeFromCodeStartsAtTheNextUpdate) {
  Animator* a = MakeAnimator(R"({"layers": [{"states": [{"name": "A"}, {"name": "B"}]}]})");
  app.Frame();
  a->CrossFade("B", 0.25f);
  // The call just records the request, so nothing has changed until an update runs.
  EXPECT_FALSE(a->IsInTransition(0));
  app.Frame();
  EXPECT_TRUE(a->IsInTransition(0));
  // The fade began at 0 in the previous frame, so two frames of 0.125 s complete its 0.25 s.
  app.RunFrames(2);
  EXPECT_EQ(State(a), "B");
  EXPECT_FALSE(a->IsInTransition(0));
}

// Runs the same controller with canTransitionToSelf off and on, and hits the animator a second
// time while it is already in Flinch.
TEST_F(StateMachine, AnyStateTransitionSkipsItsOwnTargetUnlessAllowed) {
  // The text stops right after the key, so that true or false can be put between base and tail.
  const std::string base = R"({"parameters": [{"name": "Hit", "type": "trigger"}],
      "layers": [{"states": [{"name": "Idle"}, {"name": "Flinch", "length": 1}],
      "transitions": [{"from": "Any State", "to": "Flinch", "duration": 0, "canTransitionToSelf": )";
  const std::string tail = R"(, "conditions": [{"parameter": "Hit", "mode": "if"}]}]}]})";
  for (bool self : {false, true}) {
    SCOPED_TRACE(self);
    Animator* a = MakeAnimator(base + (self ? "true" : "false") + tail);
    a->SetTrigger("Hit");
    app.RunFrames(4);  // Flinch entered in frame 1, then 0.375 s into it
    a->SetTrigger("Hit");
    app.Frame();
    // Re-entering restarts the state; otherwise the trigger waits and time runs on.
    EXPECT_EQ(State(a), "Flinch");
    // Entering by a transition leaves the state at time 0 in that frame, hence 0 for the restart.
    // Without it the fifth frame adds 0.125 to 0.375 and gives 0.5.
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, self ? 0.0f : 0.5f);
    EXPECT_EQ(a->GetBool("Hit"), !self);
    Object::DestroyImmediate(a->gameObject());
  }
}

// A jump by Play is carried out before the frame's time is added, unlike entry by a transition,
// which shows 0 in its first frame. So three frames after Play at 0 the time is 0.375, and one
// frame after a jump to 0.5 it is 0.625.
TEST_F(StateMachine, PlayJumpsAtTheNextUpdateAndRestartsTheSameState) {
  Animator* a = MakeAnimator(R"({"layers": [{"states": [{"name": "Idle"}, {"name": "Fire", "length": 1, "loop": false}]},
                                             {"name": "Arms", "states": [{"name": "Down"}, {"name": "Fire"}]}]})");
  app.Frame();
  a->Play("Fire", 0, 0.0f);
  EXPECT_EQ(State(a), "Idle");
  app.RunFrames(3);
  EXPECT_EQ(State(a), "Fire");
  EXPECT_EQ(State(a, 1), "Down");  // a layer was named: the other is left alone
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.375f);
  // Naming a time forces a restart even though Fire is already playing, so the time falls from
  // 0.375 back to 0 and then gains one frame.
  a->Play("Fire", 0, 0.0f);
  app.Frame();
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.125f);
  a->Play("Fire");  // no time given and already there: keeps playing
  app.Frame();
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
  a->Play("Fire", 0, 0.5f);
  app.Frame();
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.625f);
}

// Wrong names and wrong types are reported in the log and otherwise ignored, so a typing error
// does not disturb the running state.
TEST_F(StateMachine, UnknownNamesWarnOnceAndChangeNothing) {
  Animator* a = MakeAnimator(kChain);
  app.Frame();
  a->Play("Nowhere");
  a->SetFloat("Speeed", 1.0f);
  a->SetFloat("Speeed", 2.0f);
  // Were this accepted, the next frame would take A -> B; the check for A below shows that it was
  // refused.
  a->SetBool("Go", true);  // a trigger, not a bool
  app.Frame();
  EXPECT_EQ(State(a), "A");
  EXPECT_EQ(capture.Count("'Nowhere' could not be found"), 1);
  // Two calls used this name, yet one warning is expected: repeats stay silent so that a call made
  // each frame does not flood the log.
  EXPECT_EQ(capture.Count("'Speeed' does not exist"), 1);
  EXPECT_EQ(capture.Count("'Go' is not a bool"), 1);
  // Reading an unknown float gives 0, not the 1 or 2 that was offered.
  EXPECT_EQ(a->GetFloat("Speeed"), 0.0f);
}

// The damped SetFloat moves the value inside the call, by the delta time passed to it, so no app
// frames are needed. The caller has to repeat the call to get nearer to the target.
TEST_F(StateMachine, DampedFloatApproachesItsTargetWithoutOvershoot) {
  Animator* a = MakeAnimator(R"({"parameters": [{"name": "Speed", "type": "float"}], "layers": [{"states": [{"name": "A"}]}]})");
  float last = 0.0f;
  // Forty steps of 0.125 s make 5 s, or 12.5 damp times, which is ample to come within 0.01 of the
  // target. The value must neither fall back nor pass 5 on the way.
  for (int i = 0; i < 40; ++i) {
    a->SetFloat("Speed", 5.0f, 0.4f, 0.125f);
    float v = a->GetFloat("Speed");
    EXPECT_GE(v, last);
    EXPECT_LE(v, 5.0f);
    last = v;
  }
  EXPECT_NEAR(last, 5.0f, 0.01f);
  a->SetFloat("Speed", 0.0f, 0.4f, 0.0f);  // no time passed: no change
  EXPECT_FLOAT_EQ(a->GetFloat("Speed"), last);
  // After 0.4 s (one damp time) it has not arrived yet: it is damped, not set.
  a->SetFloat("Speed", 0.0f);
  // Three steps make 0.375 s, just under one damp time, so the value must be well on its way but
  // short of 5.
  for (int i = 0; i < 3; ++i) a->SetFloat("Speed", 5.0f, 0.4f, 0.125f);
  EXPECT_GT(a->GetFloat("Speed"), 1.0f);
  EXPECT_LT(a->GetFloat("Speed"), 4.5f);
}

// ---- events ----

TEST_F(StateMachine, EventFiresOncePerLoopAtItsTimeOnEveryComponentWithTheMethod) {
  Animator* a = MakeAnimator(R"({"layers": [{"states": [{"name": "Walk", "length": 1, "loop": true,
      "events": [{"time": 0.5, "function": "Step", "int": 7}]}]}]})");
  a->gameObject()->AddComponent<EventProbe>()->label = "one";
  a->gameObject()->AddComponent<EventProbe>()->label = "two";
  // Event times are fractions of the state's length. At one second per loop, 2.5 s pass the point
  // 0.5 three times, the last exactly on the final frame. At each firing the probes answer in the
  // order they were added.
  app.RunFor(2.5f);
  EXPECT_EQ(AnimLog(), (std::vector<std::string>{
                           "one:Step 7 @0.500000", "two:Step 7 @0.500000",
                           "one:Step 7 @1.500000", "two:Step 7 @1.500000",
                           "one:Step 7 @2.500000", "two:Step 7 @2.500000"}));
}

TEST_F(StateMachine, EventsOfAStateThatDoesNotLoopFireOnceAndAtTheStart) {
  Animator* a = MakeAnimator(R"({"layers": [{"states": [{"name": "Reload", "length": 0.5, "loop": false,
      "events": [{"time": 0, "function": "Step", "int": 0}, {"time": 1, "function": "Land"}]}]}]})");
  a->gameObject()->AddComponent<EventProbe>();
  app.RunFor(2.0f);
  EXPECT_EQ(AnimLog(), (std::vector<std::string>{"probe:Step 0 @0.125000", "probe:Land @0.500000"}));
}

TEST_F(StateMachine, EventsBothSidesOfACrossFadeKeepFiring) {
  Animator* a = MakeAnimator(R"({"parameters": [{"name": "Go", "type": "trigger"}],
      "layers": [{"states": [{"name": "A", "length": 1, "events": [{"time": 0.5, "function": "Step", "int": 1}]},
                             {"name": "B", "length": 1, "events": [{"time": 0.25, "function": "Step", "int": 2}]}],
      "transitions": [{"from": "A", "to": "B", "duration": 0.5, "conditions": [{"parameter": "Go", "mode": "if"}]}]}]})");
  a->gameObject()->AddComponent<EventProbe>();
  app.RunFrames(2);
  a->SetTrigger("Go");  // the fade starts at A's 0.375 (B at 0) and runs until 0.875
  // The time after @ is that of the game, not of the state. A reaches 0.5 one frame into the fade.
  // B starts at 0 when the clock reads 0.375, so its event at 0.25 is logged at 0.625.
  app.RunFrames(6);
  EXPECT_EQ(AnimLog(), (std::vector<std::string>{"probe:Step 1 @0.500000", "probe:Step 2 @0.625000"}));
}

// ---- behaviours ----

const char* kBehaviours = R"({"parameters": [{"name": "Go", "type": "trigger"}, {"name": "Back", "type": "trigger"}],
  "layers": [{"states": [
      {"name": "A", "behaviours": [{"type": "LoggingBehaviour", "fields": {"label": "A"}}]},
      {"name": "B", "behaviours": [{"type": "LoggingBehaviour", "fields": {"label": "B"}}]}],
    "transitions": [
      {"from": "A", "to": "B", "duration": 0.25, "conditions": [{"parameter": "Go", "mode": "if"}]},
      {"from": "B", "to": "A", "duration": 0, "conditions": [{"parameter": "Back", "mode": "if"}]}]}]})";

TEST_F(StateMachine, BehavioursEnterAndExitInOrder) {
  Animator* a = MakeAnimator(kBehaviours);
  app.Frame();
  a->SetTrigger("Go");
  // The fade of 0.25 s starts in the first of these frames and ends in the third; the fourth shows
  // that nothing further is logged.
  app.RunFrames(4);
  // A cross-fade enters its destination at its start and leaves its source at its end.
  EXPECT_EQ(AnimLog(), (std::vector<std::string>{"A:Enter", "B:Enter", "A:Exit"}));
  AnimLog().clear();
  a->SetTrigger("Back");
  app.Frame();
  // With a duration of 0 both calls fall in one frame, and the state being left hears its Exit
  // before the new one hears Enter.
  EXPECT_EQ(AnimLog(), (std::vector<std::string>{"B:Exit", "A:Enter"}));
}

// The default state is entered by the first update, not when the controller is set, so a Play
// before that replaces it and A logs neither Enter nor Exit.
TEST_F(StateMachine, AJumpBeforeTheFirstUpdateNeverEntersTheDefaultState) {
  Animator* a = MakeAnimator(kBehaviours);
  a->Play("B");
  app.Frame();
  EXPECT_EQ(AnimLog(), (std::vector<std::string>{"B:Enter"}));
}

TEST_F(StateMachine, BehavioursUpdateMoveAndIKWhileTheirStatePlays) {
  Animator* a = MakeAnimator(kBehaviours);
  app.RunFrames(3);
  auto behaviours = a->GetBehaviours();
  // The list holds the behaviours of both states, in state order, although B has not been played.
  ASSERT_EQ(behaviours.size(), 2u);
  auto* onA = dynamic_cast<LoggingBehaviour*>(behaviours[0]);
  auto* onB = dynamic_cast<LoggingBehaviour*>(behaviours[1]);
  ASSERT_TRUE(onA && onB);
  EXPECT_EQ(onA->label, "A");
  // The frame that enters A counts as well, so three frames give three calls of each kind.
  EXPECT_EQ(onA->updates, 3);
  EXPECT_EQ(onA->moves, 3);
  EXPECT_EQ(onA->iks, 3);
  EXPECT_EQ(onB->updates, 0);
}

// Both animators share one controller, so calls counted on one must not show up on the other.
TEST_F(StateMachine, EachAnimatorHasItsOwnBehaviourInstances) {
  auto controller = Controller(kBehaviours);
  Animator* a = GameObject::Create("One")->AddComponent<Animator>();
  Animator* b = GameObject::Create("Two")->AddComponent<Animator>();
  a->SetController(controller);
  b->SetController(controller);
  // Disabled before its first frame, this animator runs no update, yet its behaviours exist and
  // already have their fields from the controller.
  b->SetEnabled(false);
  app.RunFrames(2);
  auto* onA = a->GetBehaviour<LoggingBehaviour>();
  auto* onB = b->GetBehaviour<LoggingBehaviour>();
  ASSERT_TRUE(onA && onB);
  EXPECT_NE(onA, onB);
  EXPECT_EQ(onA->updates, 2);
  EXPECT_EQ(onB->updates, 0);
  EXPECT_EQ(onB->label, "A");
}

// ---- disabled ----

TEST_F(StateMachine, DisabledAnimatorHoldsItsTimeAndFiresNothing) {
  // A has an event, and a behaviour that logs its updates, so activity of either kind while
  // disabled would appear in the log.
  Animator* a = MakeAnimator(R"({"parameters": [{"name": "Go", "type": "trigger"}],
      "layers": [{"states": [{"name": "A", "length": 1, "events": [{"time": 0.5, "function": "Land"}],
                              "behaviours": [{"type": "LoggingBehaviour", "fields": {"label": "A", "logUpdates": true}}]},
                             {"name": "B"}],
      "transitions": [{"from": "A", "to": "B", "duration": 0, "conditions": [{"parameter": "Go", "mode": "if"}]}]}]})");
  a->gameObject()->AddComponent<EventProbe>();
  app.RunFrames(2);
  a->SetEnabled(false);
  // Drops what the first two frames logged, so that the log holds just what comes after switching
  // off.
  AnimLog().clear();
  a->SetTrigger("Go");
  a->Play("A", 0, 0.3f);
  app.RunFor(3.0f);
  EXPECT_TRUE(AnimLog().empty());
  EXPECT_EQ(State(a), "A");
  // Two frames ran before the switch, so the time is still 0.25; neither the 3 s nor the jump to
  // 0.3 has touched it.
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
  // Switched on again it takes up what was asked meanwhile.
  a->SetEnabled(true);
  app.Frame();
  EXPECT_EQ(State(a), "B");
  // The jump to A at 0.3 re-enters A, then the waiting trigger leaves it for B.
  EXPECT_EQ(AnimLog(), (std::vector<std::string>{"A:Exit", "A:Enter", "A:Exit"}));
}

// Four inactive frames neither advance nor reset the state: two frames before and one after give
// 0.375.
TEST_F(StateMachine, AnimatorOnAnInactiveObjectStandsStill) {
  Animator* a = MakeAnimator(R"({"layers": [{"states": [{"name": "A", "length": 1}]}]})");
  app.RunFrames(2);
  a->gameObject()->SetActive(false);
  app.RunFrames(4);
  a->gameObject()->SetActive(true);
  app.Frame();
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.375f);
}

TEST_F(StateMachine, InstantiatedAnimatorPlaysTheSameControllerOnItsOwn) {
  Animator* a = MakeAnimator(kChain);
  app.Frame();
  GameObject* copy = Object::Instantiate(a->gameObject());
  Animator* b = copy->GetComponent<Animator>();
  ASSERT_NE(b, nullptr);
  // The copy refers to the very same controller, while its parameters and current state are its
  // own, so the trigger set on it leaves the source in A.
  EXPECT_EQ(b->runtimeAnimatorController(), a->runtimeAnimatorController());
  b->SetTrigger("Go");
  app.Frame();
  EXPECT_EQ(State(b), "B");
  EXPECT_EQ(State(a), "A");
}

}  // namespace
