/*
 * Checks the way from a JSON recipe to a usable clip: AudioSynth::Render turns recipe text into
 * samples, AudioClip::Load starts from a content path and AudioClip::FromRecipe from text. Tests
 * that load by path set the content folder first, and those that load real sounds empty the clip
 * cache at the end, because it is static and outlives a single test. Other tests cover the
 * messages for bad recipes, worker rendering compared with a direct render, and a WAV file written
 * and read back. Tests that write files use the system's temporary folder and remove what they
 * wrote.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSynth.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Paths.h"

using namespace sl;

namespace {

// One row of the content table. Both length bounds are inclusive, and the loop flag must match
// exactly.
struct RecipeCase {
  const char* path;
  float minLength, maxLength;  // seconds
  bool loop;
};

// Every sound the game uses renders to something audible, in range, of a sensible length.
TEST(AudioRecipes, EveryContentRecipeRenders) {
  const std::vector<RecipeCase> cases = {
      {"audio/rifle_shot.json", 1.0f, 2.5f, false},     {"audio/rifle_shot_suppressed.json", 0.2f, 1.0f, false},
      {"audio/bolt_click.json", 0.2f, 1.0f, false},     {"audio/magazine_click.json", 0.4f, 1.5f, false},
      {"audio/aim.json", 0.1f, 0.5f, false},            {"audio/take_out.json", 0.2f, 1.0f, false},
      {"audio/holster.json", 0.2f, 1.0f, false},        {"audio/hit_thud.json", 0.1f, 0.6f, false},
      {"audio/headshot_ring.json", 0.5f, 2.0f, false},  {"audio/siren.json", 2.0f, 8.0f, true},
      {"audio/explosion.json", 1.5f, 4.0f, false},      {"audio/footstep.json", 0.1f, 0.5f, false},
      {"audio/wind_ambience.json", 6.0f, 30.0f, true},  {"audio/music_calm.json", 8.0f, 60.0f, true},
      {"audio/music_tense.json", 4.0f, 60.0f, true},    {"audio/ui_click.json", 0.02f, 0.3f, false},
      {"audio/purchase_success.json", 0.2f, 1.5f, false}, {"audio/purchase_failed.json", 0.2f, 1.5f, false},
      {"audio/equip.json", 0.1f, 1.0f, false},
  };
  Paths::SetContentDir(SCOPELINE_CONTENT_DIR);
  for (const RecipeCase& c : cases) {
    SCOPED_TRACE(c.path);
    std::string text;
    {
      std::FILE* f = std::fopen(Paths::Content(c.path).c_str(), "rb");
      // A fatal assertion returns from the test, so the reads below never get a null handle; the
      // trace above names the recipe concerned.
      ASSERT_NE(f, nullptr);
      char buf[4096];
      size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
      std::fclose(f);
    }
    // Two separate results from one text: comparing them sample by sample shows that noise and
    // other varied parts repeat exactly from render to render.
    AudioSynth::Result a, b;
    std::string error;
    ASSERT_TRUE(AudioSynth::Render(text, a, error)) << error;
    ASSERT_TRUE(AudioSynth::Render(text, b, error));
    EXPECT_EQ(a.samples, b.samples);  // the same recipe, the same sound
    // Counts one sample per moment of time, so 44100 samples at a rate of 44100 make 1 second. The
    // cast keeps the fraction, which the short clips need: ui_click may last only 0.02 s.
    float seconds = static_cast<float>(a.samples.size()) / a.sampleRate;
    EXPECT_GE(seconds, c.minLength);
    EXPECT_LE(seconds, c.maxLength);
    EXPECT_EQ(a.loop, c.loop);
    auto clip = AudioClip::Load(c.path);
    ASSERT_NE(clip, nullptr);
    EXPECT_LE(clip->Peak(), 1.0f);
    // The level is averaged over the whole clip, so a recipe that renders to silence fails here
    // even when its length is right.
    EXPECT_GT(clip->Rms(0.0f, clip->length()), 0.005f);
  }
  AudioClip::ClearCache();
}

TEST(AudioRecipes, TheShotIsASharpCrackWithATailAndStandsOut) {
  Paths::SetContentDir(SCOPELINE_CONTENT_DIR);
  auto shot = AudioClip::Load("audio/rifle_shot.json");
  auto suppressed = AudioClip::Load("audio/rifle_shot_suppressed.json");
  auto music = AudioClip::Load("audio/music_tense.json");
  auto wind = AudioClip::Load("audio/wind_ambience.json");
  // Stops before any clip is dereferenced if one of the four failed to load.
  ASSERT_TRUE(shot && suppressed && music && wind);
  // Loud within the first 10 ms, then a tail that is still there half a second later.
  float crack = shot->Rms(0.0f, 0.01f);
  // The window ends at 0.9 s, inside the clip, since the table above requires at least 1.0 s of
  // this recipe.
  float tail = shot->Rms(0.4f, 0.9f);
  EXPECT_GT(crack, 0.2f);
  EXPECT_GT(tail, 0.002f);
  // The tail is bounded on both sides: with a crack of 0.4 it must lie above 0.002 and below 0.1.
  EXPECT_LT(tail, crack * 0.25f);
  // The suppressed shot is softer; the shot is the loudest thing in the mix.
  EXPECT_LT(suppressed->Peak(), shot->Peak() * 0.75f);
  // Peaks are compared as ratios. With a shot peak of at most 1.0, the music has to stay below
  // about 0.56 and the wind below 0.5.
  EXPECT_GT(shot->Peak(), music->Peak() * 1.8f);
  EXPECT_GT(shot->Peak(), wind->Peak() * 2.0f);
  AudioClip::ClearCache();
}

struct BadRecipe {
  const char* json;
  // A part of the expected message, looked up with find, so the text around it may change without
  // breaking the case.
  const char* message;
};

TEST(AudioRecipes, BadRecipesAreRefusedWithTheFaultNamed) {
  // Layers and effects are numbered from 0, so a bad second layer is "layer 1". Limits apply to
  // single values and to sums: a start of 50 and a length of 20 draw no complaint of their own,
  // but together they end at 70 s, past the 60 s limit.
  const std::vector<BadRecipe> cases = {
      {"[]", "not a JSON object"},
      {R"({"layers": []})", "\"layers\" must list 1 to 64"},
      {R"({"layers": [{"type": "drum"}]})", "layer 0: \"type\" must be one of"},
      {R"({"layers": [{"type": "noise"}, {"type": "tone", "frequency": -5}]})", "layer 1: \"frequency\" must be in"},
      {R"({"layers": [{"type": "noise", "length": 100}]})", "layer 0: \"length\" must be in"},
      {R"({"layers": [{"type": "noise", "start": 50, "length": 20}]})", "layer 0 ends after 60 s"},
      {R"({"layers": [{"type": "noise", "repeat": {"count": 100000}}]})", "layer 0 repeat: \"count\" must be in"},
      {R"({"layers": [{"type": "notes", "notes": ["H4:1"]}]})", "layer 0: bad note \"H4:1\""},
      {R"({"layers": [{"type": "notes", "notes": ["A4:0"]}]})", "bad note"},
      {R"({"layers": [{"type": "tone", "filter": {"type": "comb"}}]})", "layer 0 filter: \"type\" must be one of"},
      {R"({"layers": [{"type": "tone"}], "effects": [{"type": "flanger"}]})", "effect 0: \"type\" must be one of"},
      {R"({"sampleRate": 100, "layers": [{"type": "tone"}]})", "clip: \"sampleRate\" must be in"},
  };
  for (const BadRecipe& c : cases) {
    SCOPED_TRACE(c.json);
    AudioSynth::Result r;
    std::string error;
    EXPECT_FALSE(AudioSynth::Render(c.json, r, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(AudioRecipes, AMissingClipIsAnErrorNotACrash) {
  Application app;
  Paths::SetContentDir(SCOPELINE_CONTENT_DIR);
  // Has to exist before the Load below, or the error logged there would not be captured.
  LogCapture log;
  EXPECT_EQ(AudioClip::Load("audio/no_such_sound.json"), nullptr);
  EXPECT_TRUE(log.Contains("audio/no_such_sound.json", LogType::Error));
}

// Recipes rendered on the worker while a load asks for the same texts: every clip is whole and
// the same as a render done at once.
TEST(AudioRecipes, PrerenderedClipsMatchARenderDoneAtOnce) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "scopeline-prerender-test";
  std::filesystem::create_directories(dir);
  std::vector<std::string> texts;
  // Gives six different texts, with tones from 200 to 450 Hz and noise seeds 0 to 5, so a clip
  // handed out for the wrong recipe would not match its direct render.
  for (int i = 0; i < 6; ++i) {
    std::string json = "{\"length\": 0.3, \"layers\": [{\"type\": \"tone\", \"frequency\": " +
                       std::to_string(200 + 50 * i) + ", \"length\": 0.25}, {\"type\": \"noise\", \"seed\": " +
                       std::to_string(i) + ", \"length\": 0.1, \"gain\": 0.3}]}";
    std::FILE* f = std::fopen((dir / ("r" + std::to_string(i) + ".json")).string().c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(json.c_str(), f);
    std::fclose(f);
    texts.push_back(json);
  }
  // Nothing waits for the worker here, so a request in the loop may come before, during or after
  // the background render of its text. The result must be the same in each case.
  AudioClip::PrerenderRecipes(dir.string());
  for (const std::string& json : texts) {
    std::string error;
    auto clip = AudioClip::FromRecipe(json, "r", error);
    ASSERT_TRUE(clip) << error;
    AudioSynth::Result direct;
    ASSERT_TRUE(AudioSynth::Render(json, direct, error)) << error;
    EXPECT_EQ(clip->data(), direct.samples);
  }
  // The files stay in place until every clip has been asked for, as the worker may still be
  // reading them during the loop.
  std::filesystem::remove_all(dir);
}

TEST(AudioWav, SavedClipsLoadBackTheSame) {
  auto clip = AudioClip::Create("beep", 2205, 2, 22050);
  std::vector<float> data(2205 * 2);
  // Gives values from -1.0 to 0.99 in steps of 0.01: i = 0 gives -1.0, i = 1 gives -0.63 and i = 6
  // gives 222 % 200 = 22, so -0.78. Neighbours always differ, so swapped channels or a shifted
  // start would show.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<float>((i * 37) % 200) / 100.0f - 1.0f;
  // The count covers both channels, 4410 values, not the 2205 samples of each channel.
  clip->SetData(data.data(), static_cast<int>(data.size()), 0);
  std::string path = (std::filesystem::temp_directory_path() / "scopeline_wav_test.wav").string();
  ASSERT_TRUE(clip->SaveWav(path));
  std::string error;
  auto back = AudioClip::FromWav(path, error);
  // Removed before the assertions, so a failing one leaves no file behind.
  std::filesystem::remove(path);
  ASSERT_NE(back, nullptr) << error;
  EXPECT_EQ(back->samples(), 2205);
  EXPECT_EQ(back->channels(), 2);
  EXPECT_EQ(back->frequency(), 22050);
  // The odd stride of 97 reaches both channels in turn. The tolerance is about two steps of a
  // 16-bit sample, which leaves room for rounding.
  for (size_t i = 0; i < data.size(); i += 97) EXPECT_NEAR(back->data()[i], data[i], 1.0f / 16000.0f);
  EXPECT_EQ(AudioClip::FromWav("/nonexistent.wav", error), nullptr);
  EXPECT_NE(error.find("not a readable WAV"), std::string::npos);
}

}  // namespace
