#pragma once
// Sound data: interleaved float samples in [-1, 1] at a sample rate, synthesised from a recipe
// in content (audio/*.json, see AudioSynth) or read from a WAV file. Clips loaded by path are
// loaded once and shared.
#include <memory>
#include <string>
#include <vector>

namespace sl {

class AudioClip {
 public:
  // A silent clip of `samples` frames. Limits: 1..2 channels, 8000..96000 Hz, at most 10 minutes.
  static std::shared_ptr<AudioClip> Create(const std::string& name, int samples, int channels, int frequency);
  // A clip by content path ("audio/rifle_shot.json" or a .wav), loaded on first use and shared;
  // nullptr with an error logged when it cannot be made.
  static std::shared_ptr<AudioClip> Load(const std::string& contentPath);
  // A clip from a file (recipe .json or .wav) by full path, not shared; nullptr and the reason.
  static std::shared_ptr<AudioClip> LoadFile(const std::string& path, std::string& error);
  // Forgets the shared clips (tests).
  static void ClearCache();
  // From a recipe text; nullptr and a message naming the problem on bad input. Each recipe text
  // is rendered once per run; a text being rendered by PrerenderRecipes is waited for.
  static std::shared_ptr<AudioClip> FromRecipe(const std::string& json, const std::string& name, std::string& error);
  // Renders every recipe (*.json) of a folder on a few worker threads, so that scenes that use
  // them load without the synthesis; returns at once. Clips asked for first are rendered by the caller.
  static void PrerenderRecipes(const std::string& folder);
  // True once the last PrerenderRecipes has rendered everything.
  static bool PrerenderDone();
  // From a WAV file (any format SDL reads, converted to float).
  static std::shared_ptr<AudioClip> FromWav(const std::string& path, std::string& error);
  // Writes 16-bit PCM WAV; false when the file cannot be written.
  bool SaveWav(const std::string& path) const;

  const std::string& name() const { return name_; }
  int samples() const { return samples_; }    // frames
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  float length() const { return static_cast<float>(samples_) / static_cast<float>(frequency_); }  // seconds
  const std::vector<float>& data() const { return data_; }
  // Copies count values (interleaved) from frame offsetSamples; false past the end.
  bool GetData(float* out, int count, int offsetSamples) const;
  bool SetData(const float* in, int count, int offsetSamples);
  // Largest absolute sample.
  float Peak() const;
  // Root mean square of the frames in [from, to) seconds.
  float Rms(float fromSeconds, float toSeconds) const;

  // Changes each time the data changes (the mixer re-converts).
  unsigned version() const { return version_; }

 private:
  AudioClip() = default;
  std::string name_;
  int samples_ = 0;
  int channels_ = 1;
  int frequency_ = 44100;
  std::vector<float> data_;
  unsigned version_ = 1;
};

}  // namespace sl
