// The Game scene's ambience, headless on the silent backend (which keeps play time): during a
// mission the wind bed plays and the town sounds follow one another in shuffle; with the sound
// switch off none of it plays. The trace of what started when is printed.
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/RegisterGameTypes.h"
#include "game/audio/AudioEnvironment.h"
#include "game/audio/StartingEngineAudio.h"
#include "game/mission/LevelController_Korvid.h"
#include "game/progress/GameManager.h"
#include "tests/game/GameFixture.h"

namespace sl::game {
namespace {

// Plays mission 1 of the Game scene frame by frame, notes the moment each ambient clip begins, and
// judges the wind bed, the engine sound and the town sounds from that list. Trace does the work
// for both tests: it loads the scene, gathers the audio sources, returns the starts and fills the
// environments member. The tests read that member afterwards to look at the sources directly, so
// Trace has to run first. The second test differs in turning the sound switch off before the scene
// loads.
struct Start {
  float time;
  std::string source, clip;
};

class GameAmbience : public test::GameFixture {
 protected:
  GameAmbience() {
    RegisterGameTypes();
    EXPECT_TRUE(Content::Install(SCOPELINE_CONTENT_DIR));
  }
  // The override is static and outlives the fixture, so it goes back to 0 here rather than leak
  // mission 1 into the next test.
  ~GameAmbience() override { LevelController_Korvid::runMissionOverride = 0; }

  // Plays mission 1 and lists every ambient clip that starts: the base layers of the scene's
  // environments and the one-shot engine sound.
  std::vector<Start> Trace(float seconds) {
    LevelController_Korvid::runMissionOverride = 1;
    SceneManager::LoadScene("Game");
    app->RunFrames(2);
    std::vector<ObjectRef<AudioSource>> sources;
    for (AudioEnvironment* env : FindObjectsOfType<AudioEnvironment>()) environments.emplace_back(env);
    if (auto* engine = FindObjectOfType<StartingEngineAudio>()) sources.emplace_back(engine->GetComponent<AudioSource>());
    std::map<int, std::pair<bool, int>> last;  // per source id: playing, position
    std::vector<Start> out;
    const float t0 = Time::unscaledTime;
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
      app->Frame();
      // Gathered anew in each frame, because an environment is asked for its current myBase every
      // time and a missing one is left out.
      std::vector<AudioSource*> now;
      for (auto& env : environments)
        if (env && env->myBase) now.push_back(env->myBase.get());
      for (auto& s : sources)
        if (s) now.push_back(s.get());
      for (AudioSource* s : now) {
        // A source met for the first time gets a zeroed entry (not playing, position 0), so one
        // that is already playing then is recorded as a start.
        auto& [wasPlaying, lastPos] = last[s->GetInstanceID()];
        bool playing = s->isPlaying();
        int pos = s->timeSamples();
        // Two cases count as a start: silence turning into play, and a position that falls while
        // playing. Going from sample 44000 to 300 between two frames means that the clip looped or
        // another one began without a silent frame between.
        if (playing && (!wasPlaying || pos < lastPos)) {
          std::string owner = s->transform()->parent() ? s->transform()->parent()->gameObject()->name()
                                                       : s->gameObject()->name();
          std::string clip = s->clip ? s->clip->name() : "(none)";
          out.push_back({Time::unscaledTime - t0, owner, wasPlaying && s->loop ? clip + " (loops round)" : clip});
        }
        wasPlaying = playing;
        lastPos = pos;
      }
    }
    return out;
  }
  std::vector<ObjectRef<AudioEnvironment>> environments;
};

TEST_F(GameAmbience, TheWindBedAndShuffledTownSoundsPlayDuringAMission) {
  std::vector<Start> trace = Trace(60.0f);
  std::set<std::string> townClips;
  bool wind = false, engine = false;
  std::string previousTown;
  for (const Start& s : trace) {
    std::cout << "ambience trace: " << s.time << " s  " << s.source << "  " << s.clip << "\n";
    // A prefix test, since the recorded name may carry the suffix for a loop that came round.
    if (s.source == "Ambience" && s.clip.rfind("wind_ambience", 0) == 0) wind = true;
    if (s.source == "Engine Start") engine = true;
    if (s.source == "Town Sounds") {
      EXPECT_NE(s.clip, previousTown) << "the shuffle never repeats a clip at once";
      previousTown = s.clip;
      townClips.insert(s.clip);
    }
  }
  EXPECT_TRUE(wind) << "the wind bed";
  EXPECT_TRUE(engine) << "the truck starting by the depot";
  EXPECT_GE(townClips.size(), 2u) << "at least two different town sounds";
  // Without this the loop below would pass with nothing to look at.
  ASSERT_FALSE(environments.empty());
  for (auto& env : environments)
    if (env && env->gameObject()->name() == "Ambience") {
      ASSERT_TRUE(env->myBase);
      EXPECT_TRUE(env->myBase->isPlaying()) << "the bed still loops at the end";
      EXPECT_TRUE(env->myBase->loop);
      EXPECT_EQ(env->baseAudio.mode, BaseAudio::Mode::FirstAsLoopOnly);
    }
}

TEST_F(GameAmbience, WithTheSoundSwitchOffNothingAmbientPlays) {
  GameManager::SetSound(false);
  std::vector<Start> trace = Trace(30.0f);
  // Any recorded start is a failure of its own, so a passing run never enters the loop body.
  for (const Start& s : trace) ADD_FAILURE() << s.time << " s " << s.source << " " << s.clip;
  for (auto& env : environments) {
    ASSERT_TRUE(env && env->myBase);
    EXPECT_FALSE(env->myBase->isPlaying()) << env->gameObject()->name();
  }
}

}  // namespace
}  // namespace sl::game
