/*
 * Plays scripted keys, buttons and axes into an Application and checks on which frame the game
 * sees them. A script is filled and started with Play, frames are run, and a probe component
 * samples Input in its Update, so index 0 of a recording is the first frame after Play. The press
 * and release cases list the expected frames by number; Expand turns these into one entry per
 * frame and Show turns both sides into text to compare. The loader tests check that bad JSON is
 * refused with a message naming the step, and that good JSON plays on the same timeline.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "tests/engine/input/Probe.h"

using namespace sl;

namespace {

// What one frame's Update saw of a key or button.
struct Seen {
  bool down, held, up;
  bool operator==(const Seen& o) const { return down == o.down && held == o.held && up == o.up; }
};

// A frame becomes three letters and a space, so a press seen as down and held prints as "DH- ".
// Comparing these strings makes a failed test show both timelines side by side.
std::string Show(const std::vector<Seen>& v) {
  std::string s;
  for (const Seen& x : v) s += std::string(x.down ? "D" : "-") + (x.held ? "H" : "-") + (x.up ? "U" : "-") + " ";
  return s;
}

// Runs frames with a probe sampling `sample` in every Update.
std::vector<Seen> Record(Application& app, int frames, const std::function<Seen()>& sample) {
  std::vector<Seen> seen;
  auto* probe = GameObject::Create("probe")->AddComponent<test::Probe>();
  probe->onUpdate = [&] { seen.push_back(sample()); };
  app.RunFrames(frames);
  // The probe stays in the application after this returns, while its function refers to the local
  // list and the caller's sampler. Clearing it keeps a later frame from writing to a list that is
  // gone.
  probe->onUpdate = nullptr;
  return seen;
}

// The frames (from Play) at which a sampled key reads down, held and up.
struct Expect {
  std::vector<int> down, held, up;
};

// Frame numbers must be from 0 to frames - 1, as they index the vector unchecked. {{2}, {2, 3},
// {4}} over 6 frames gives "--- --- DH- -H- --U ---".
std::vector<Seen> Expand(const Expect& e, int frames) {
  std::vector<Seen> v(static_cast<size_t>(frames), Seen{false, false, false});
  for (int f : e.down) v[static_cast<size_t>(f)].down = true;
  for (int f : e.held) v[static_cast<size_t>(f)].held = true;
  for (int f : e.up) v[static_cast<size_t>(f)].up = true;
  return v;
}

Seen Key(KeyCode k) { return {Input::GetKeyDown(k), Input::GetKey(k), Input::GetKeyUp(k)}; }
Seen Button(const char* n) { return {Input::GetButtonDown(n), Input::GetButton(n), Input::GetButtonUp(n)}; }
Seen Mouse(int b) { return {Input::GetMouseButtonDown(b), Input::GetMouseButton(b), Input::GetMouseButtonUp(b)}; }

// One timeline to play and the one key or button to watch while it plays; the sampler may read
// another name than the script presses, as with Mouse1 and Fire2.
struct EdgeCase {
  const char* name;
  std::function<void(InputScript&)> script;
  std::function<Seen()> sample;
  Expect expect;
};

// AtFrame and AtTime set the moment for the steps chained after them. The held list stops one
// frame before the release, since a released key no longer reads held in the frame where it reads
// up. At 60 frames a second 0.25 s is frame 15 and 0.3 s is frame 18, so Space is held for 15, 16
// and 17.
TEST(InputScriptEdges, PressesAndReleasesLandOnTheirFrames) {
  const int frames = 20;
  const std::vector<EdgeCase> cases = {
      {"key pressed at 2, released at 5",
       [](InputScript& s) { s.AtFrame(2).Press(KeyCode::W).AtFrame(5).Release(KeyCode::W); },
       [] { return Key(KeyCode::W); }, {{2}, {2, 3, 4}, {5}}},
      {"release in the frame of the press comes one frame later",
       [](InputScript& s) { s.AtFrame(3).Press(KeyCode::R).Release(KeyCode::R); },
       [] { return Key(KeyCode::R); }, {{3}, {3}, {4}}},
      {"steps given out of order",
       [](InputScript& s) { s.AtFrame(6).Release(KeyCode::E).AtFrame(1).Press(KeyCode::E); },
       [] { return Key(KeyCode::E); }, {{1}, {1, 2, 3, 4, 5}, {6}}},
      {"right mouse button feeds Fire2",
       [](InputScript& s) { s.AtFrame(1).Press(KeyCode::Mouse1).AtFrame(3).Release(KeyCode::Mouse1); },
       [] { return Button("Fire2"); }, {{1}, {1, 2}, {3}}},
      {"left mouse button away from any control is mouse button 0",
       [](InputScript& s) { s.AtFrame(4).Press(KeyCode::Mouse0).AtFrame(7).Release(KeyCode::Mouse0); },
       [] { return Mouse(0); }, {{4}, {4, 5, 6}, {7}}},
      {"a scripted named button",
       [](InputScript& s) { s.AtFrame(2).PressButton("Grenade").AtFrame(4).ReleaseButton("Grenade"); },
       [] { return Button("Grenade"); }, {{2}, {2, 3}, {4}}},
      {"the desktop key of a named button",
       [](InputScript& s) { s.AtFrame(0).Press(KeyCode::H).AtFrame(2).Release(KeyCode::H); },
       [] { return Button("BuyHelath"); }, {{0}, {0, 1}, {2}}},
      {"time steps fall on the first frame at or after their time",
       [](InputScript& s) { s.AtTime(0.25f).Press(KeyCode::Space).AtTime(0.3f).Release(KeyCode::Space); },
       [] { return Key(KeyCode::Space); }, {{15}, {15, 16, 17}, {18}}},
      {"a key held by two presses goes up once",
       [](InputScript& s) { s.AtFrame(1).Press(KeyCode::Q).AtFrame(2).Press(KeyCode::Q).AtFrame(3).Release(KeyCode::Q); },
       [] { return Key(KeyCode::Q); }, {{1}, {1, 2}, {3}}},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Application app;
    InputScript script;
    c.script(script);
    script.Play();
    // The latest release in the table falls on frame 18, so 20 frames are enough for each script
    // to report that it has finished.
    std::vector<Seen> seen = Record(app, frames, c.sample);
    EXPECT_EQ(Show(seen), Show(Expand(c.expect, frames)));
    EXPECT_TRUE(script.finished());
  }
}

TEST(InputScriptEdges, LiveStepsTakeEffectOnTheNextFrame) {
  Application app;
  std::vector<Seen> seen;
  auto* probe = GameObject::Create("probe")->AddComponent<test::Probe>();
  int frame = 0;
  probe->onUpdate = [&] {
    // The sample is taken before the live step is given, so frame 1 records the key as still up.
    // The press given in frame 1 shows in frame 2, and the release given in frame 3 shows in frame
    // 4.
    seen.push_back(Key(KeyCode::F));
    if (frame == 1) InputScript::Live().Press(KeyCode::F);
    if (frame == 3) InputScript::Live().Release(KeyCode::F);
    ++frame;
  };
  app.RunFrames(6);
  EXPECT_EQ(Show(seen), Show(Expand({{2}, {2, 3}, {4}}, 6)));
}

TEST(InputScriptEdges, ScriptedAxisHoldsUntilCleared) {
  Application app;
  InputScript s;
  // The value is set once but read in frames 1 and 2: an axis keeps its scripted value without a
  // step per frame until ClearAxis returns it to 0.
  s.AtFrame(1).SetAxis("Mouse X", 0.5f).AtFrame(3).ClearAxis("Mouse X");
  s.Play();
  std::vector<float> x;
  auto* probe = GameObject::Create("probe")->AddComponent<test::Probe>();
  probe->onUpdate = [&] { x.push_back(Input::GetAxis("Mouse X")); };
  app.RunFrames(5);
  EXPECT_EQ(x, (std::vector<float>{0.0f, 0.5f, 0.5f, 0.0f, 0.0f}));
}

TEST(InputScriptEdges, KeyAxesRampWhileRawAxesJump) {
  Application app;  // 1/60 s frames; smoothed key axes move 3 per second
  InputScript s;
  // D went down ten frames earlier, so its release is not put off as a release in the frame of the
  // press would be. Both keys change in frame 10 and the raw axis goes straight from 1 to -1. The
  // smoothed axis stands at 0.45 in frame 9; without the snap it would read 0.40 in frame 10, not
  // -0.05.
  s.AtFrame(0).Press(KeyCode::D).AtFrame(10).Release(KeyCode::D).Press(KeyCode::A);
  s.Play();
  std::vector<float> smooth, raw;
  auto* probe = GameObject::Create("probe")->AddComponent<test::Probe>();
  probe->onUpdate = [&] {
    smooth.push_back(Input::GetAxis("Horizontal"));
    raw.push_back(Input::GetAxisRaw("Horizontal"));
  };
  app.RunFrames(12);
  EXPECT_FLOAT_EQ(raw[0], 1.0f);
  EXPECT_FLOAT_EQ(raw[10], -1.0f);
  // The first input update has no elapsed frame yet; by frame 9 nine frames have passed.
  EXPECT_NEAR(smooth[9], 9.0f * 3.0f / 60.0f, 1e-4f);
  // Reversing snaps through zero first.
  EXPECT_NEAR(smooth[10], -3.0f / 60.0f, 1e-4f);
}

struct BadScript {
  const char* text;
  const char* message;
};

// Steps are counted from 0 in the messages. The large numbers each pass a different limit: 1e400
// does not fit a double, 1e39 does not fit a float, 4294967296 is 2^32 and would wrap to 0 in 32
// bits, and 18446744073709551615 is 2^64 - 1 and would turn into -1 as a signed number.
TEST(InputScriptEdges, LoadJsonNamesTheBadStep) {
  const std::vector<BadScript> cases = {
      {"[1, 2]", "not a JSON object"},
      {R"({"steps": 3})", "\"steps\" must be an array"},
      {R"({"steps": [{"frame": 1, "press": "Mouse9"}]})", "step 0: unknown key"},
      {R"({"steps": [{"frame": 1, "press": "W"}, {"frame": -2, "release": "W"}]})", "step 1: \"frame\" must be"},
      {R"({"steps": [{"frame": 1}]})", "step 0: no action"},
      {R"({"steps": [{"frame": 1, "touch": 0, "position": [1]}]})", "step 0: a touch needs"},
      {R"({"steps": [{"frame": 1, "touch": 0, "phase": "hover", "position": [1, 2]}]})", "touch phase"},
      {R"({"steps": [{"frame": 1, "touch": 0, "phase": 3, "position": [1, 2]}]})", "step 0: \"phase\" must be a name"},
      {R"({"steps": [{"frame": 1, "button": "Fire1", "down": "yes"}]})", "step 0: \"down\" must be true or false"},
      {R"({"steps": [{"frame": 1e400, "press": "W"}]})", "malformed JSON"},
      {R"({"steps": [{"frame": 4294967296, "press": "W"}]})", "step 0: \"frame\" must be within"},
      {R"({"steps": [{"frame": 2.5, "press": "W"}]})", "step 0: \"frame\" must be a whole number"},
      {R"({"steps": [{"time": 1e300, "press": "W"}]})", "step 0: \"time\" must be within"},
      {R"({"steps": [{"axis": "Mouse X", "value": 1e39}]})", "step 0: \"value\" must be within"},
      {R"({"steps": [{"axis": 7}]})", "step 0: \"axis\" must be a name"},
      {R"({"steps": [{"scroll": "up"}]})", "step 0: \"scroll\" must be a number"},
      {R"({"steps": [{"mouse": [1e39, 0]}]})", "step 0: \"mouse\" [1e+39,0] is off any screen"},
      {R"({"steps": [{"touch": -1, "position": [1, 2]}]})", "step 0: \"touch\" must be within"},
      {R"({"steps": [{"touch": 18446744073709551615, "position": [1, 2]}]})", "step 0: \"touch\" must be within"},
  };
  for (const BadScript& c : cases) {
    SCOPED_TRACE(c.text);
    InputScript s;
    std::string error;
    EXPECT_FALSE(s.LoadJson(c.text, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    // A refused script keeps no steps at all, even when the bad step follows a good one, as in the
    // case that fails at step 1.
    EXPECT_EQ(s.stepCount(), 0u);
  }
}

TEST(InputScriptEdges, LoadedTimelinePlaysLikeABuiltOne) {
  Application app;
  InputScript s;
  std::string error;
  // The steps are listed as frames 1, 3, 2, so the loader has to cope with a timeline out of
  // order. No step clears the axis, which is why -0.25 is still there in frame 3.
  ASSERT_TRUE(s.LoadJson(R"({"steps": [{"frame": 1, "press": "Mouse1"}, {"frame": 3, "release": "Mouse1"},
                                       {"frame": 2, "axis": "Mouse Y", "value": -0.25}]})",
                         error))
      << error;
  s.Play();
  std::vector<Seen> seen;
  std::vector<float> y;
  auto* probe = GameObject::Create("probe")->AddComponent<test::Probe>();
  probe->onUpdate = [&] {
    seen.push_back(Button("Fire2"));
    y.push_back(Input::GetAxis("Mouse Y"));
  };
  app.RunFrames(4);
  EXPECT_EQ(Show(seen), Show(Expand({{1}, {1, 2}, {3}}, 4)));
  EXPECT_EQ(y, (std::vector<float>{0.0f, 0.0f, -0.25f, -0.25f}));
}

}  // namespace
