// The tick and state entry of the soldiers' machine, on states built in code.
#include <string>
#include <vector>

#include "AiFixture.h"

namespace sl::aitest {
namespace {

// Answers as told and writes what it was asked into a shared log.
class ScriptedDecision : public Decision {
  SL_OBJECT(ScriptedDecision, Decision)

 public:
  bool answer = false;
  std::string label;
  // Not owned, and written to without a null check, so it must be set before the decision is
  // prepared or asked. MakeDecision points it at the fixture's log, which outlives the test body.
  std::vector<std::string>* log = nullptr;
  bool Decide(StateController*) override {
    log->push_back("decide " + label);
    return answer;
  }
  void OnEnableDecision(StateController*) override { log->push_back("prepare " + label); }
};

// The action's counterpart to ScriptedDecision: it writes its entry and each of its acts into the
// same log, so the order between actions and decisions can be compared line by line.
class LoggingAction : public Action {
  SL_OBJECT(LoggingAction, Action)

 public:
  std::string label;
  std::vector<std::string>* log = nullptr;
  void Act(StateController*) override { log->push_back("act " + label); }
  void OnEnableAction(StateController*) override { log->push_back("enter " + label); }
};

// Nothing is declared to reflection, as labels, answers and logs are set in code here and not read
// from an asset.
void ScriptedDecision::Reflect(TypeBuilder<ScriptedDecision>&) {}
void LoggingAction::Reflect(TypeBuilder<LoggingAction>&) {}

struct StateMachine : AiLevel {
  std::vector<std::string> log;
  std::shared_ptr<State> remain = std::make_shared<State>();
  std::vector<std::shared_ptr<State>> made;

  // States that name each other hold each other; the rings are broken at the end.
  ~StateMachine() override {
    for (auto& s : made) s->transitions.clear();
  }

  // The state gets a single logging action and no transitions. It is also kept in `made`, so that
  // the destructor can cut its links to other states.
  std::shared_ptr<State> MakeState(const std::string& label) {
    auto s = std::make_shared<State>();
    made.push_back(s);
    auto a = std::make_shared<LoggingAction>();
    a->label = label;
    a->log = &log;
    s->actions.push_back(a);
    return s;
  }
  std::shared_ptr<ScriptedDecision> MakeDecision(const std::string& label, bool answer) {
    auto d = std::make_shared<ScriptedDecision>();
    d->label = label;
    d->answer = answer;
    d->log = &log;
    return d;
  }
  // `remainState` is set after the soldier is made but before any frame, which is early enough
  // because the entry and the first tick run in the first frame.
  StateController* Idle(std::shared_ptr<State> start) {
    Floor();
    BuildNav();
    StateController* c = Soldier({0, 0, 0}, 0, std::move(start));
    c->remainState = remain;
    return c;
  }
};

TEST_F(StateMachine, FirstTransitionThatChangesTheStateEndsTheCheck) {
  auto a = MakeState("A"), b = MakeState("B"), c = MakeState("C");
  // Staying (remainState) and naming the current state both let the check go on.
  a->transitions = {{MakeDecision("stay", true), remain, remain},
                    {MakeDecision("self", false), b, a},
                    {MakeDecision("go", true), b, c},
                    {MakeDecision("later", true), c, c}};
  StateController* soldier = Idle(a);
  app.Frame();  // Start runs the entry of A, then the first tick
  EXPECT_EQ(soldier->currentState, b);
  // Decisions are prepared from last to first but asked from first to last, and the whole order is
  // fixed here.
  std::vector<std::string> expected = {"enter A", "prepare later", "prepare go", "prepare self", "prepare stay",
                                       "act A",   "decide stay",   "decide self", "decide go",   "enter B"};
  EXPECT_EQ(log, expected);
  log.clear();
  app.Frame();
  EXPECT_EQ(log, std::vector<std::string>{"act B"}) << "the new state's actions run from the next tick";
}

TEST_F(StateMachine, StayingNeverRerunsTheEntry) {
  auto a = MakeState("A");
  // One row names the current state and the other `remain`, so both ways of staying are taken on
  // each tick.
  a->transitions = {{MakeDecision("self", true), a, remain}, {MakeDecision("remain", true), remain, a}};
  StateController* soldier = Idle(a);
  app.RunFrames(3);
  EXPECT_EQ(soldier->currentState, a);
  int entries = 0;
  for (const auto& line : log) entries += line == "enter A" ? 1 : 0;
  EXPECT_EQ(entries, 1);
}

TEST_F(StateMachine, AnInactiveMachineDoesNothing) {
  auto a = MakeState("A"), b = MakeState("B");
  a->transitions = {{MakeDecision("go", true), b, b}};
  StateController* soldier = Idle(a);
  // Switched off before the first frame, yet Start still runs the entry of A. What stops is the
  // tick: nothing acts and nothing is decided.
  soldier->aiActive = false;
  app.RunFrames(2);
  EXPECT_EQ(soldier->currentState, a);
  EXPECT_EQ(log, (std::vector<std::string>{"enter A", "prepare go"}));
}

TEST_F(StateMachine, SightIsCastOncePerTickHoweverManyAsk) {
  Floor();
  Player({0, 0, 10});
  GameObject* wall = Cover({0, 1, 5}, {4, 3, 0.5f}, kWallLayer);
  BuildNav();
  StateController* soldier = Soldier({0, 0, 0});
  soldier->checkedOnLoop = false;
  EXPECT_TRUE(soldier->BlockedSight());
  // The wall is gone at this point, so a fresh cast would find the line clear; the answer still
  // being true shows that it was kept.
  wall->SetActive(false);
  EXPECT_TRUE(soldier->BlockedSight()) << "the answer is kept until the next tick";
  app.Frame();
  EXPECT_FALSE(soldier->BlockedSight());
}

TEST_F(StateMachine, CoverSpotsAreEachSoldiersOwnAndGoWithTheSoldier) {
  Floor();
  BuildNav();
  StateController* a = Soldier({0, 0, 0});
  StateController* b = Soldier({5, 0, 0});
  a->SetCoverSpot({1, 0, 1});
  // An infinite spot stands for having none.
  EXPECT_TRUE(b->CoverSpot().IsInfinite());
  EXPECT_FALSE(a->IsNearOtherSpot({1, 0, 1}, 0.5f)) << "the asking soldier's own spot does not count";
  // The spots are exactly 0.5 apart, so the limit itself still counts as near, while 0.6 does not.
  EXPECT_TRUE(b->IsNearOtherSpot({1, 0, 1.5f}, 0.5f));
  EXPECT_FALSE(b->IsNearOtherSpot({1, 0, 1.6f}, 0.5f));
  Object::Destroy(a->gameObject());
  // Destroy takes effect with the frame, so the spot is looked for only after it.
  app.Frame();
  EXPECT_FALSE(b->IsNearOtherSpot({1, 0, 1}, 0.5f));
}

}  // namespace
}  // namespace sl::aitest
