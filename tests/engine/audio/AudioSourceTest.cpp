/*
 * Drives audio sources frame by frame through an Application and checks when they play, where they
 * stand in the clip and how loud they are. A Frame advances time by 1/60 s, which is 735 samples
 * of a 44.1 kHz clip at normal pitch, so positions and end frames can be stated exactly. Each test
 * creates its Application before it touches the audio system or makes objects. Tests that need
 * another backend install it before anything plays.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

using namespace sl;

namespace {

// A clip of `seconds` at 44.1 kHz holding a constant level.
std::shared_ptr<AudioClip> Clip(float seconds) {
  // The cast cuts to whole samples: 0.25 s gives 11025. With one channel, the sample count is also
  // the number of values to fill.
  auto c = AudioClip::Create("test", static_cast<int>(seconds * 44100.0f), 1, 44100);
  std::vector<float> data(static_cast<size_t>(c->samples()), 0.5f);
  c->SetData(data.data(), c->samples(), 0);
  return c;
}

AudioSource* Source(const std::shared_ptr<AudioClip>& clip) {
  auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
  // Turned off before any frame runs, so the source starts only when the test calls Play.
  s->playOnAwake = false;
  s->clip = clip;
  return s;
}

// Frames (at 1/60 s) in which isPlaying reads true after Play in the frame before the first.
int PlayingFrames(Application& app, AudioSource* s, int limit = 600) {
  int n = 0;
  for (int i = 0; i < limit; ++i) {
    app.Frame();
    // Read after the frame has run, so the frame in which the clip ends is not counted. A source
    // that never stops gives the limit.
    if (!s->isPlaying()) break;
    ++n;
  }
  return n;
}

struct EndCase {
  const char* name;
  float seconds;
  // Runs after Play and before the first frame, so it changes a source that is already playing.
  std::function<void(AudioSource*)> setup;
  int frames;  // frames after the first in which it still plays
};

// At double pitch a frame uses 1470 samples, so the 22050 of a 0.5 s clip are gone at the end of
// frame 15. The source plays through frame 14, and leaving out frame 1 gives 13. Starting 0.25 s
// in leaves 11025 samples at normal pitch, again 15 frames. The looping case simply reaches the
// limit of 600.
TEST(AudioSourceNull, StopsPlayingWhenItsClipEnds) {
  // Played before frame 1, whose end already counts 1/60 s (735 frames of the clip): a 0.5 s
  // clip sounds through frames 1..29 and has ended by the end of frame 30.
  const std::vector<EndCase> cases = {
      {"a 0.5 s clip", 0.5f, [](AudioSource*) {}, 28},
      {"an octave up plays in half the time", 0.5f, [](AudioSource* s) { s->pitch = 2.0f; }, 13},
      {"started 0.25 s in", 0.5f, [](AudioSource* s) { s->Stop(); s->SetTime(0.25f); s->Play(); }, 13},
      {"a one-shot on top does not keep it playing", 0.5f,
       [](AudioSource* s) { s->PlayOneShot(Clip(2.0f)); }, 28},
      {"a looping clip keeps playing", 0.5f, [](AudioSource* s) { s->loop = true; }, 600},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    Application app;
    EXPECT_STREQ(AudioSystem::Get()->backendName(), "null");
    AudioSource* s = Source(Clip(c.seconds));
    s->Play();
    c.setup(s);
    // This is frame 1, run outside PlayingFrames, which is why the expected counts leave it out.
    app.Frame();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(PlayingFrames(app, s), c.frames);
  }
}

TEST(AudioSourceNull, PlayPositionFollowsTheClockAndPauseHoldsIt) {
  Application app;
  AudioSource* s = Source(Clip(1.0f));
  s->Play();
  app.RunFrames(30);
  // 30 frames of 735 samples, half of the 1 s clip.
  EXPECT_EQ(s->timeSamples(), 22050);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  app.RunFrames(30);
  EXPECT_EQ(s->timeSamples(), 22050);
  s->UnPause();
  app.RunFrames(15);
  // The 30 paused frames add nothing: 22050 plus 15 * 735 is 33075.
  EXPECT_EQ(s->timeSamples(), 33075);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->timeSamples(), 0);
}

TEST(AudioSourceNull, DisablingASourceStopsIt) {
  Application app;
  AudioSource* s = Source(Clip(1.0f));
  s->Play();
  app.Frame();
  s->gameObject()->SetActive(false);
  // Checked with no frame in between, so deactivating the object has to stop the source and free
  // its voice at once.
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(AudioSystem::Get()->voiceCount(), 0);
}

// Records what the audio system asks of its channels.
class RecordingBackend : public NullAudioBackend {
 public:
  explicit RecordingBackend(int channels) : NullAudioBackend(channels) {}
  // The call is not passed on to NullAudioBackend, so a play position that holds still cannot be
  // the work of the base class's SetPaused.
  void SetPaused(int channel, bool paused) override { pausedChannels[channel] = paused; }
  void SetGain(int channel, float gain, float) override { gains[channel] = gain; }
  // Holds the latest state for each channel; a channel the system has made no pause call for has
  // no entry.
  std::map<int, bool> pausedChannels;
  std::map<int, float> gains;
};

TEST(AudioListenerPause, SilencesEverySourceAndResumesWhereTheyWere) {
  Application app;
  auto owned = std::make_unique<RecordingBackend>(32);
  // Ownership moves to the audio system on the next line, so this plain pointer is kept to read
  // the records and must not be deleted here.
  RecordingBackend* backend = owned.get();
  AudioSystem::Get()->UseBackend(std::move(owned));
  AudioSource* music = Source(Clip(2.0f));
  AudioSource* menu = Source(Clip(2.0f));
  menu->ignoreListenerPause = true;
  music->Play();
  menu->Play();
  app.RunFrames(12);
  ASSERT_EQ(music->timeSamples(), 8820);
  AudioListener::SetPause(true);
  app.RunFrames(30);
  EXPECT_EQ(music->timeSamples(), 8820);  // held
  EXPECT_TRUE(music->isPlaying());        // paused by the listener, not stopped
  // 12 frames before the pause and 30 during it: this source ignores the listener's pause and its
  // clock runs on.
  EXPECT_EQ(menu->timeSamples(), 8820 + 22050);
  int held = 0, running = 0;
  // The held channel belongs to the music and the running one to the menu. A running channel is
  // counted only if the system has explicitly reported it as not paused.
  for (auto& [ch, paused] : backend->pausedChannels) (paused ? held : running)++;
  EXPECT_EQ(held, 1);
  EXPECT_EQ(running, 1);
  AudioListener::SetPause(false);
  app.RunFrames(6);
  EXPECT_EQ(music->timeSamples(), 8820 + 4410);
  for (auto& [ch, paused] : backend->pausedChannels) EXPECT_FALSE(paused);
  // The listener's volume scales every channel.
  AudioListener::SetVolume(0.25f);
  // A frame is run so that the new volume reaches the backend; each source has a gain of 1, so the
  // result is 0.25.
  app.Frame();
  for (auto& [ch, gain] : backend->gains) EXPECT_FLOAT_EQ(gain, 0.25f);
}

TEST(AudioPriority, TheMostImportantVoicesHoldTheChannels) {
  Application app;
  // Two channels for three voices, so one of them has to go without. A lower number means more
  // important: the wind, at 200, loses its channel although it started first.
  AudioSystem::Get()->UseBackend(std::make_unique<NullAudioBackend>(2));
  AudioSource* shot = Source(Clip(1.0f));
  shot->priority = 0;
  AudioSource* wind = Source(Clip(1.0f));
  wind->priority = 200;
  AudioSource* steps = Source(Clip(0.2f));
  steps->priority = 128;
  wind->Play();
  steps->Play();
  shot->Play();
  app.Frame();
  EXPECT_FALSE(shot->isVirtual());
  EXPECT_FALSE(steps->isVirtual());
  EXPECT_TRUE(wind->isVirtual());
  EXPECT_TRUE(wind->isPlaying());  // silent, but its clock runs
  app.RunFrames(12);                // the steps end
  EXPECT_FALSE(steps->isPlaying());
  EXPECT_FALSE(wind->isVirtual());
  // One frame plus twelve: the position counts the time spent without a channel too, so the wind
  // comes back where it would have been. The 0.2 s steps last 8820 samples, 12 frames, which frees
  // their channel in time.
  EXPECT_EQ(wind->timeSamples(), 13 * 735);
}

TEST(AudioSpatial, DistantSourcesAreQuieterAndPanToTheirSide) {
  Application app;
  GameObject::Create("Camera")->AddComponent<AudioListener>();
  AudioSource* s = Source(Clip(1.0f));
  s->spatialBlend = 1.0f;
  s->transform()->SetPosition({10.0f, 0.0f, 0.0f});
  // No frame has run since the move: gain and pan are worked out from the current positions when
  // asked for. Ten units away gives 1/10, and the +x side gives full right.
  EXPECT_NEAR(s->EffectiveGain(), 0.1f, 1e-5f);
  EXPECT_NEAR(s->Pan(), 1.0f, 1e-5f);
  s->transform()->SetPosition({0.0f, 0.0f, 1000.0f});  // beyond maxDistance it fades no further
  EXPECT_NEAR(s->EffectiveGain(), 1.0f / 500.0f, 1e-6f);
  s->spatialBlend = 0.0f;
  // The source is still 1000 units away, but with a blend of 0 distance no longer counts.
  EXPECT_FLOAT_EQ(s->EffectiveGain(), 1.0f);
}

TEST(AudioSpatial, ClipAtAPointPlaysOnceAndCleansUp) {
  Application app;
  AudioSource::PlayClipAtPoint(Clip(0.25f), {5, 0, 0});
  app.Frame();
  GameObject* temp = GameObject::Find("One shot audio");
  ASSERT_NE(temp, nullptr);
  EXPECT_TRUE(temp->GetComponent<AudioSource>()->isPlaying());
  app.RunFor(0.3f);
  // Looked up by name again, because the pointer found earlier may refer to a destroyed object by
  // now.
  EXPECT_EQ(GameObject::Find("One shot audio"), nullptr);
  EXPECT_EQ(AudioSystem::Get()->voiceCount(), 0);
}

}  // namespace
