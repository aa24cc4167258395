/*
 * Checks how controller files are parsed, cached and handed to animators. The ControllerLoad tests
 * give JSON text straight to the parser; the ControllerCache tests write files into a temporary
 * content folder and load them by path; the last test reads the shipped soldier controller. Faulty
 * input has to yield no controller and a message that names the place and the fault, and an
 * animator left without a controller has to keep running.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/animation/AnimatorControllerCache.h"
#include "engine/core/Paths.h"
#include "tests/engine/animation/AnimationFixture.h"

using namespace sl;
using test::AnimationFixture;

namespace {

using ControllerLoad = AnimationFixture;

TEST_F(ControllerLoad, ErrorsNameTheFileThePlaceAndTheFault) {
  struct Case {
    const char* json;
    std::vector<const char*> mentions;
  };
  // Misspelt keys such as "lenght" and "lable" must be errors, since ignoring them would silently
  // leave a default in place. The number cases probe the limits of the types: 1e400 is too large
  // even for a double, 1e300 fits a double but not a float, 1e39 lies just above the float maximum
  // of about 3.4e38, and 4294967296 is 2 to the power 32, which would become 0 if cut to 32 bits.
  const std::vector<Case> cases = {
      {R"({"layers": [ {"states": [ )", {"soldier.json", "not valid JSON"}},
      {R"([1, 2])", {"soldier.json", "must be an object"}},
      {R"({"layers": []})", {"no layers"}},
      {R"({"layers": [{"name": "Base", "states": [{"name": "Idle"}],
          "transitions": [{"from": "Idle", "to": "Run", "hasExitTime": true}]}]})",
       {"soldier.json", "transition 'Idle' -> 'Run'", "unknown state 'Run'"}},
      {R"({"layers": [{"states": [{"name": "Idle"}], "defaultState": "Walk"}]})", {"default state 'Walk'"}},
      {R"({"parameters": [{"name": "Speed", "type": "float"}],
          "layers": [{"name": "Base", "states": [{"name": "Idle"}, {"name": "Walk"}],
          "transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Sped", "mode": "greater", "threshold": 1}]}]}]})",
       {"transition 'Idle' -> 'Walk'", "unknown parameter 'Sped'"}},
      {R"({"layers": [{"name": "Base", "states": [{"name": "Walk", "speedParameter": "Rate"}]}]})",
       {"layer 'Base': state 'Walk'", "unknown parameter 'Rate'"}},
      {R"({"layers": [{"name": "Base", "states": [{"name": "Walk", "pose": "moonwalk"}]}]})",
       {"state 'Walk'", "unknown pose 'moonwalk'"}},
      {R"({"layers": [{"name": "Base", "states": [{"name": "Walk", "lenght": 1}]}]})", {"state 'Walk'", "unknown key 'lenght'"}},
      {R"({"layers": [{"states": [{"name": "Walk", "length": 0}]}]})", {"state 'Walk'", "length must be above 0"}},
      {R"({"layers": [{"states": [{"name": "Walk"}, {"name": "Walk"}]}]})", {"'Walk' declared twice"}},
      {R"({"layers": [{"states": [{"name": "Walk", "events": [{"time": 1.5, "function": "Step"}]}]}]})",
       {"state 'Walk'", "event 'Step'", "within 0..1"}},
      {R"({"layers": [{"states": [{"name": "Walk", "behaviours": ["NoSuchBehaviour"]}]}]})",
       {"state 'Walk'", "unknown behaviour 'NoSuchBehaviour'"}},
      {R"({"layers": [{"states": [{"name": "Walk", "behaviours": ["Animator"]}]}]})", {"'Animator' is not a state behaviour"}},
      {R"({"layers": [{"states": [{"name": "Walk", "behaviours": [{"type": "LoggingBehaviour", "fields": {"lable": "x"}}]}]}]})",
       {"state 'Walk'", "field 'lable' does not exist"}},
      {R"({"parameters": [{"name": "Dead", "type": "bool"}], "layers": [{"states": [{"name": "A"}, {"name": "B"}],
          "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Dead", "mode": "greater", "threshold": 0}]}]}]})",
       {"condition 'greater' does not apply to parameter 'Dead'"}},
      {R"({"parameters": [{"name": "Speed", "type": "float"}], "layers": [{"states": [{"name": "A"}, {"name": "B"}],
          "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Speed", "mode": "equals", "threshold": 0}]}]}]})",
       {"needs an int parameter"}},
      {R"({"layers": [{"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B"}]}]})",
       {"transition 'A' -> 'B'", "needs a condition or an exit time"}},
      {R"({"parameters": [{"name": "Go", "type": "trigger"}, {"name": "Go", "type": "bool"}], "layers": [{"states": [{"name": "A"}]}]})",
       {"parameter 'Go'", "declared twice"}},
      {R"({"parameters": [{"name": "Go", "type": "vector"}], "layers": [{"states": [{"name": "A"}]}]})", {"unknown type 'vector'"}},
      {R"({"layers": [{"states": [{"name": "Walk", "speed": 1e400}]}]})", {"soldier.json", "not valid JSON"}},
      {R"({"layers": [{"states": [{"name": "Walk", "speed": 1e300}]}]})", {"state 'Walk'", "'speed' is out of range"}},
      {R"({"parameters": [{"name": "N", "type": "int", "default": 1e10}], "layers": [{"states": [{"name": "A"}]}]})",
       {"parameter 'N'", "default must be a whole number"}},
      {R"({"parameters": [{"name": "N", "type": "int", "default": 4294967296}], "layers": [{"states": [{"name": "A"}]}]})",
       {"parameter 'N'", "default is out of range"}},
      {R"({"layers": [{"states": [{"name": "Walk", "events": [{"time": 0.5, "function": "Step", "int": 9999999999}]}]}]})",
       {"event 'Step'", "'int' is out of range"}},
      {R"({"layers": [{"states": [{"name": "Walk", "rootMotion": {"velocity": [0, 0, 1e39]}}]}]})",
       {"state 'Walk'", "'velocity' is out of range"}},
  };
  for (const Case& c : cases) {
    // All cases share the checks below, so a failure report needs the JSON to tell which one
    // broke.
    SCOPED_TRACE(c.json);
    std::string error;
    // The path is only a label here, as the text comes from memory; the cases that mention
    // soldier.json check that it reaches the message.
    EXPECT_EQ(AnimatorController::Parse(c.json, "animators/soldier.json", &error), nullptr);
    // Looks for fragments rather than the full message, so the wording between them may change.
    for (const char* m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << error;
  }
}

// Both values differ from the class defaults, "?" and false, so a field that was skipped would be
// noticed.
TEST_F(ControllerLoad, BehaviourFieldsAreSetFromTheFile) {
  auto c = Controller(R"({"layers": [{"states": [{"name": "Walk",
      "behaviours": [{"type": "LoggingBehaviour", "fields": {"label": "walker", "logUpdates": true}}]}]}]})");
  ASSERT_TRUE(c);
  const auto& protos = c->layers()[0].states[0].behaviours;
  // Has to stop the test on failure, because protos[0] is read next.
  ASSERT_EQ(protos.size(), 1u);
  // The cast also proves that the type name in the file chose the class.
  auto* b = dynamic_cast<test::LoggingBehaviour*>(protos[0].get());
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->label, "walker");
  EXPECT_TRUE(b->logUpdates);
}

struct ControllerCache : AnimationFixture {
  // One folder per test process: CTest runs tests side by side.
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("scopeline-anim-cache-" + std::to_string(::getpid()) + "-" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // Initialized before the constructor body switches folders, so it holds the folder to put back.
  std::string savedContent = Paths::ContentDir();
  ControllerCache() {
    std::filesystem::create_directories(dir / "animators");
    Paths::SetContentDir(dir.string());
    // The cache outlives a test, and two tests here use animators/a.json, so an entry left by one
    // could answer for the other.
    AnimatorControllerCache::Clear();
  }
  ~ControllerCache() override {
    // This body runs before the base fixture's members are destroyed, so the application still
    // exists while the cache is emptied.
    AnimatorControllerCache::Clear();
    Paths::SetContentDir(savedContent);
    std::filesystem::remove_all(dir);
  }
  // The temporary stream closes at the end of the statement, so the text is written out before the
  // next line loads it. The folder in rel must already exist.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
};

TEST_F(ControllerCache, LoadsOncePerPathAndShares) {
  Write("animators/a.json", R"({"layers": [{"states": [{"name": "Idle"}]}]})");
  auto first = AnimatorControllerCache::Load("animators/a.json");
  ASSERT_TRUE(first);
  // A rewritten file is not read again, and another spelling of the path is the same file.
  Write("animators/a.json", "broken");
  // A second read would have met "broken" and returned null instead of the same pointer.
  EXPECT_EQ(AnimatorControllerCache::Load("animators/a.json"), first);
  // The path reduces to animators/a.json, so it must find the existing entry and leave the size at
  // 1.
  EXPECT_EQ(AnimatorControllerCache::Load("animators/../animators/./a.json"), first);
  EXPECT_EQ(AnimatorControllerCache::size(), 1u);

  Animator* x = GameObject::Create("X")->AddComponent<Animator>();
  Animator* y = GameObject::Create("Y")->AddComponent<Animator>();
  EXPECT_TRUE(x->SetControllerPath("animators/a.json"));
  EXPECT_TRUE(y->SetControllerPath("animators/a.json"));
  // Compares pointers: the animators must share one parsed controller, not hold equal copies.
  EXPECT_EQ(x->runtimeAnimatorController(), y->runtimeAnimatorController());
}

TEST_F(ControllerCache, AFaultyFileLogsOneErrorAndAnimatorsCarryOn) {
  Write("animators/bad.json", R"({"layers": [{"name": "Base", "states": [{"name": "Idle", "pose": "nope"}]}]})");
  Animator* a = GameObject::Create("X")->AddComponent<Animator>();
  EXPECT_FALSE(a->SetControllerPath("animators/bad.json"));
  // The repeat has to fail again but stay silent, which the count of 1 below checks.
  EXPECT_FALSE(a->SetControllerPath("animators/bad.json"));
  EXPECT_FALSE(a->SetControllerPath("animators/missing.json"));
  EXPECT_EQ(capture.Count("bad.json: layer 'Base': state 'Idle': unknown pose 'nope'"), 1);
  EXPECT_EQ(capture.Count("missing.json: cannot be read"), 1);
  // With no controller loaded, a trigger and two frames must pass without trouble, and the state
  // info must report itself as not valid.
  a->SetTrigger("Anything");
  app.RunFrames(2);
  EXPECT_FALSE(a->GetCurrentAnimatorStateInfo(0).valid());
}

TEST_F(ControllerCache, AnimatorLoadsItsControllerFieldWhenItWakes) {
  Write("animators/a.json", R"({"layers": [{"states": [{"name": "Idle"}]}]})");
  GameObject* go = GameObject::Create("X");
  // Inactive first, so that adding the component does not wake the animator before its controller
  // field is filled.
  go->SetActive(false);
  auto* a = go->AddComponent<Animator>();
  // Writes the reflected field directly, without SetControllerPath, so the load has to come from
  // waking.
  a->GetType().FindField("controller")->Get<std::string>(a) = "animators/a.json";  // as content sets it
  go->SetActive(true);
  app.Frame();
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  // The file gives the layer no name, so it goes by "Base Layer"; a state answers to its short
  // name and to the name with the layer in front.
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Idle"));
}

// Needs no fixture, since LoadFile is given the full path of the file. It holds the shipped
// controller to the layer, state and parameter names listed here, so renaming one in the file
// fails this test.
TEST(ShippedControllers, SoldierControllerLoads) {
  std::string error;
  auto c = AnimatorController::LoadFile(std::string(SCOPELINE_CONTENT_DIR) + "/animators/soldier.json", &error);
  ASSERT_TRUE(c) << error;
  // Stops the test if there are fewer than four layers, because index 3 is read next.
  ASSERT_GE(c->layers().size(), 4u);
  const auto& hit = c->layers()[3];
  // The default state is stored as an index into the layer's states, not as a name.
  EXPECT_EQ(hit.states[static_cast<size_t>(hit.defaultState)].name, "No hit");
  for (const char* p : {"Speed", "AngularSpeed", "H", "V", "Aim", "Strafe", "Crouch", "Dead", "Weapon", "ChangeWeapon",
                        "Shooting", "Reload", "Hit"})
    EXPECT_GE(c->FindParameter(p), 0) << p;
}

}  // namespace
