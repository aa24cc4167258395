#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerAudioBackend.h"

using namespace sl;

namespace {

// SDL_mixer on SDL's silent "dummy" device: the real mixing path without a sound card.
TEST(MixerBackend, PlaysStopsAndLoopsOnARealMixer) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  MixerAudioBackend mixer;
  std::string error;
  if (!mixer.Open(4, error)) GTEST_SKIP() << "no dummy audio device: " << error;
  auto clip = AudioClip::Create("tone", 44100, 1, 44100);
  int ch = mixer.Start(clip, 0.0, 1.0f, false);
  ASSERT_GE(ch, 0);
  EXPECT_TRUE(mixer.Playing(ch));
  mixer.SetGain(ch, 0.5f, -0.5f);
  mixer.SetPaused(ch, true);
  mixer.SetPaused(ch, false);
  mixer.Stop(ch);
  EXPECT_FALSE(mixer.Playing(ch));
  // Every channel can be taken, and a fifth clip finds none.
  for (int i = 0; i < 4; ++i) EXPECT_GE(mixer.Start(clip, 1000.0 * i, 1.5f, true), 0);
  EXPECT_EQ(mixer.Start(clip, 0.0, 1.0f, false), -1);
}

}  // namespace
