// The ambient audio environment: its base layer (one looping clip, a shuffle, a playlist), the
// tagged sources of playIndirect, and how the layer keeps to real listening time and to the
// sound switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/audio/AudioEnvironment.h"
#include "game/progress/GameManager.h"
#include "tests/game/GameFixture.h"

namespace sl::game {
namespace {

// Runs an AudioEnvironment frame by frame and reads back its base source, the index of the clip it
// is on and the tagged sources. The base source does not exist until the first frame, so a test
// fills in `baseAudio` between creating the component and running that frame. Clip lengths and
// play positions are counted in samples at this rate, which turns seconds into numbers to compare.
// Most tests that go through several cases destroy the environment and run a frame before the next
// one starts.
constexpr int kRate = 8000;

// The sample count is seconds times rate, cut to a whole number: 1.5 s gives 12000 samples on one
// channel.
std::shared_ptr<AudioClip> Clip(const std::string& name, float seconds) {
  return AudioClip::Create(name, static_cast<int>(seconds * kRate), 1, kRate);
}

class AudioEnvironmentTest : public test::GameFixture {
 protected:
  // Time scale and listener pause are global and would carry over into the next test. Resetting
  // them here also covers a test that a failed ASSERT leaves early.
  ~AudioEnvironmentTest() override {
    Time::timeScale = 1.0f;
    AudioListener::SetPause(false);
  }

  // The settings are written after AddComponent, which is early enough because the base layer is
  // first set up in a frame. The caller must not run one before it has finished its own changes.
  AudioEnvironment* Environment(BaseAudio::Mode mode, std::vector<std::shared_ptr<AudioClip>> clips,
                                bool jump = false) {
    GameObject* go = GameObject::Create("Ambience");
    auto* env = go->AddComponent<AudioEnvironment>();
    env->baseAudio.mode = mode;
    env->baseAudio.clips = std::move(clips);
    env->baseAudio.JumpInRndSample = jump;
    env->baseAudio.volume = 0.4f;
    env->baseAudio.priority = 200;
    return env;
  }

  // The clip index of every step the base layer starts, in order, over the frames run: a step
  // starts when the base source begins to play, or jumps back while playing.
  std::vector<int> Starts(AudioEnvironment* env, int frames) {
    std::vector<int> out;
    // Starting from "not playing", the first frame in which the source is heard counts as a start,
    // wherever its position is.
    int lastPos = -1;
    bool wasPlaying = false;
    for (int i = 0; i < frames; ++i) {
      app->Frame();
      AudioSource* base = env->myBase.get();
      // An environment without a base source yet, or with no clips at all, adds no starts.
      if (!base) continue;
      int pos = base->timeSamples();
      bool playing = base->isPlaying();
      // A following clip can begin within the same frame the last one ended, so the source never
      // looks stopped. The position gives it away: it falls from near 8000 at the end of a 1 s
      // clip to near zero.
      if (playing && (!wasPlaying || pos < lastPos)) out.push_back(env->lastBaseAudioId);
      wasPlaying = playing;
      lastPos = pos;
    }
    return out;
  }
};

TEST_F(AudioEnvironmentTest, OneClipLoopsOnTheEnvironmentChildAndReadsFirstAsLoopOnly) {
  for (BaseAudio::Mode mode : {BaseAudio::Mode::Playlist, BaseAudio::Mode::Randomize}) {
    AudioEnvironment* env = Environment(mode, {Clip("wind", 2.0f)});
    app->Frame();
    AudioSource* base = env->myBase.get();
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->gameObject()->name(), "environment");
    EXPECT_EQ(base->transform()->parent(), env->transform());
    EXPECT_TRUE(base->loop);
    EXPECT_FLOAT_EQ(base->volume, 0.4f);
    EXPECT_EQ(base->priority, 200);
    // Allows 800 samples, a tenth of a second, for what has played since the start.
    EXPECT_LT(base->timeSamples(), kRate / 10) << "from its beginning";
    // With a single clip there is nothing to shuffle or list, so the mode itself is rewritten,
    // whichever one was set.
    EXPECT_EQ(env->baseAudio.mode, BaseAudio::Mode::FirstAsLoopOnly);
    // Long enough for the 2 s clip to have gone round twice.
    app->RunFor(5.0f);
    EXPECT_TRUE(base->isPlaying()) << "it loops past its length";
    Object::Destroy(env->gameObject());
    app->Frame();
  }
}

TEST_F(AudioEnvironmentTest, AJumpingClipStartsSomewhereInsideItsMiddleNinetyPercent) {
  const int samples = 2 * kRate;
  std::vector<int> starts;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    // Fixed seeds make the twelve starting points the same on each run.
    Random::InitState(seed);
    AudioEnvironment* env = Environment(BaseAudio::Mode::FirstAsLoopOnly, {Clip("wind", 2.0f)}, true);
    app->Frame();
    // One frame of play has passed since the start was set.
    int at = env->myBase->timeSamples() - static_cast<int>(Time::unscaledDeltaTime * kRate);
    // For 16000 samples the start must lie from 800 up to 15200. The one sample less at the bottom
    // allows for the rounding of the subtraction above.
    EXPECT_GE(at, samples / 20 - 1);
    EXPECT_LT(at, samples * 19 / 20);
    starts.push_back(at);
    Object::Destroy(env->gameObject());
    app->Frame();
  }
  std::sort(starts.begin(), starts.end());
  // The smallest and largest start must be over 4000 samples apart, which a fixed starting point
  // could not give.
  EXPECT_GT(starts.back() - starts.front(), samples / 4) << "spread over the clip";
}

TEST_F(AudioEnvironmentTest, SequencesPlayTheirClipsInTheirOrderEachForItsLength) {
  struct Case {
    const char* name;
    BaseAudio::Mode mode;
    std::vector<float> seconds;
    std::vector<int> order;  // the first starts
  };
  const std::vector<Case> cases = {
      {"two clips in shuffle alternate", BaseAudio::Mode::Randomize, {1.0f, 1.5f}, {}},
      {"a playlist runs 0, 1, 2, 0", BaseAudio::Mode::Playlist, {1.0f, 1.5f, 2.0f}, {0, 1, 2, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::shared_ptr<AudioClip>> clips;
    for (size_t i = 0; i < c.seconds.size(); ++i) clips.push_back(Clip("clip" + std::to_string(i), c.seconds[i]));
    AudioEnvironment* env = Environment(c.mode, clips);
    EXPECT_FALSE(env->myBase.get());
    // In 8 s the playlist starts clips at about 0, 1, 2.5, 4.5, 5.5 and 7 s, so the five starts
    // that are compared are well covered.
    std::vector<int> starts = Starts(env, 8 * 60);
    ASSERT_GE(starts.size(), 5u);
    EXPECT_FALSE(env->myBase->loop);
    // An empty order marks the shuffle, whose first clip is not fixed. With two clips, never
    // repeating the last one is the same as alternating.
    if (!c.order.empty()) {
      EXPECT_EQ(std::vector<int>(starts.begin(), starts.begin() + 5), c.order);
    } else {
      for (size_t i = 1; i < starts.size(); ++i) EXPECT_NE(starts[i], starts[i - 1]) << "at start " << i;
    }
    Object::Destroy(env->gameObject());
    app->Frame();
  }
}

TEST_F(AudioEnvironmentTest, EachStepLastsItsClipAndPlaysItOnTheBaseSource) {
  AudioEnvironment* env = Environment(BaseAudio::Mode::Playlist, {Clip("short", 1.0f), Clip("long", 2.0f)});
  app->Frame();
  AudioSource* base = env->myBase.get();
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->clip->name(), "short");
  EXPECT_TRUE(base->isPlaying());
  // The checks sit just either side of each change: about 0.9 s and 1.1 s around the end of the 1
  // s clip, then 2.9 s and 3.2 s around the end of the 2 s clip that follows it.
  app->RunFor(0.9f);
  EXPECT_EQ(env->lastBaseAudioId, 0);
  app->RunFor(0.2f);
  EXPECT_EQ(env->lastBaseAudioId, 1);
  EXPECT_EQ(base->clip->name(), "long");
  EXPECT_TRUE(base->isPlaying());
  app->RunFor(1.8f);
  EXPECT_EQ(env->lastBaseAudioId, 1);
  app->RunFor(0.3f);
  EXPECT_EQ(env->lastBaseAudioId, 0);
}

TEST_F(AudioEnvironmentTest, NoClipsMeansNoEnvironmentObject) {
  AudioEnvironment* env = Environment(BaseAudio::Mode::Randomize, {});
  int before = env->transform()->childCount();
  app->RunFor(1.0f);
  EXPECT_EQ(env->transform()->childCount(), before);
  EXPECT_EQ(env->myBase.get(), nullptr);
  EXPECT_EQ(GameObject::Find("environment"), nullptr);
  // The index still has its starting value, so no step was ever begun.
  EXPECT_EQ(env->lastBaseAudioId, AudioEnvironment::kNoClipYet);
}

TEST_F(AudioEnvironmentTest, PlayIndirectPlaysEveryEntryOfThatExactTag) {
  AudioEnvironment* env = Environment(BaseAudio::Mode::Playlist, {});
  std::vector<AudioSource*> sources;
  for (const char* tag : {"alarm", "bell", "alarm"}) {
    auto* s = GameObject::Create(tag)->AddComponent<AudioSource>();
    // Without this a source could start by itself, and playIndirect would not be what the test
    // hears.
    s->playOnAwake = false;
    s->clip = Clip(tag, 1.0f);
    env->indirectAudios.push_back({tag, indirectAudio::Mode::Once, s});
    sources.push_back(s);
  }
  app->Frame();
  struct Case {
    const char* tag;
    std::vector<bool> playing;
  };
  // "Alarm" differs from the entries only in its capital letter and must match none of them, while
  // "alarm" must start both of its entries and leave the bell alone.
  for (const Case& c : std::vector<Case>{{"Alarm", {false, false, false}},
                                         {"siren", {false, false, false}},
                                         {"alarm", {true, false, true}},
                                         {"bell", {false, true, false}}}) {
    SCOPED_TRACE(c.tag);
    // Silences what the previous case started, so that a source found playing was started by this
    // tag.
    for (AudioSource* s : sources) s->Stop();
    env->playIndirect(c.tag);
    for (size_t i = 0; i < sources.size(); ++i) EXPECT_EQ(sources[i]->isPlaying(), c.playing[i]) << i;
  }
}

TEST_F(AudioEnvironmentTest, SequencesKeepToRealTimeThroughSlowMotionAFreezeAndAPausedListener) {
  struct Case {
    const char* name;
    float timeScale;
    bool listenerPaused;
    int expectedStarts;  // over 3.5 s of 1 s clips
  };
  for (const Case& c : std::vector<Case>{{"normal time", 1.0f, false, 4},
                                         {"slow motion", 0.1f, false, 4},
                                         {"frozen game", 0.0f, false, 4},
                                         {"paused listener", 1.0f, true, 1}}) {
    SCOPED_TRACE(c.name);
    AudioEnvironment* env = Environment(BaseAudio::Mode::Playlist, {Clip("a", 1.0f), Clip("b", 1.0f)});
    Time::timeScale = c.timeScale;
    AudioListener::SetPause(c.listenerPaused);
    // In 210 frames, or 3.5 s, the 1 s clips start at about 0, 1, 2 and 3 s, which makes four
    // whatever the time scale. Pausing the listener does hold the sequence, and it stays on its
    // first clip.
    EXPECT_EQ(static_cast<int>(Starts(env, static_cast<int>(3.5f * 60)).size()), c.expectedStarts);
    Time::timeScale = 1.0f;
    AudioListener::SetPause(false);
    Object::Destroy(env->gameObject());
    app->Frame();
  }
}

TEST_F(AudioEnvironmentTest, AnEmptyClipHoldsItsStepInsteadOfRestartingEveryFrame) {
  for (BaseAudio::Mode mode : {BaseAudio::Mode::Playlist, BaseAudio::Mode::Randomize}) {
    // One sample at this rate lasts an eighth of a millisecond, far less than a frame, and the
    // other entry has no clip at all. If a step lasted only as long as its clip, the index could
    // change in each of the 180 frames.
    AudioEnvironment* env = Environment(mode, {AudioClip::Create("empty", 1, 1, kRate), nullptr});
    int steps = 0, last = env->lastBaseAudioId;
    for (int i = 0; i < 3 * 60; ++i) {
      app->Frame();
      // The first change, from no clip to some clip, is counted too. One step a second over 3 s
      // then gives three, or four if the last falls inside the run.
      steps += env->lastBaseAudioId != last ? 1 : 0;
      last = env->lastBaseAudioId;
    }
    EXPECT_LE(steps, 4) << "a step a second at most";
    EXPECT_GE(steps, 2) << "and the sequence goes on";
    Object::Destroy(env->gameObject());
    app->Frame();
  }
}

TEST_F(AudioEnvironmentTest, WithTheSoundSwitchOffNothingPlaysAndSwitchingOnResumes) {
  // Switched off before the first frame, so the base layer is set up while silent: its source is
  // made but does not play.
  GameManager::SetSound(false);
  AudioEnvironment* env = Environment(BaseAudio::Mode::Playlist, {Clip("a", 1.0f), Clip("b", 1.0f)});
  auto* alarm = GameObject::Create("alarm")->AddComponent<AudioSource>();
  alarm->playOnAwake = false;
  alarm->clip = Clip("siren", 2.0f);
  env->indirectAudios.push_back({"alarm", indirectAudio::Mode::Once, alarm});
  app->RunFor(3.0f);
  ASSERT_NE(env->myBase.get(), nullptr);
  EXPECT_FALSE(env->myBase->isPlaying());
  EXPECT_EQ(env->lastBaseAudioId, 0) << "the sequence waits at its first clip";
  // Tagged sources obey the switch as well, and the request is not kept: the alarm has to be asked
  // for again once sound is back.
  env->playIndirect("alarm");
  EXPECT_FALSE(alarm->isPlaying());

  GameManager::SetSound(true);
  app->Frame();
  EXPECT_TRUE(env->myBase->isPlaying());
  env->playIndirect("alarm");
  EXPECT_TRUE(alarm->isPlaying());
  app->RunFor(0.5f);

  // Off in the middle of a clip: silent at once, the clip waits where it was.
  GameManager::SetSound(false);
  app->Frame();
  EXPECT_FALSE(env->myBase->isPlaying());
  EXPECT_FALSE(alarm->isPlaying());
  app->RunFor(2.0f);
  EXPECT_EQ(env->lastBaseAudioId, 0);
  GameManager::SetSound(true);
  // About 0.5 s of the clip had played before the switch went off. The 2 s of silence do not
  // count, so this brings it to about 0.8 s of 1 s, still on the first clip.
  app->RunFor(0.3f);
  EXPECT_TRUE(env->myBase->isPlaying());
  EXPECT_EQ(env->lastBaseAudioId, 0);
  // Now about 1.2 s of listening time has passed, and the second clip is on.
  app->RunFor(0.4f);
  EXPECT_EQ(env->lastBaseAudioId, 1);
}

}  // namespace
}  // namespace sl::game
