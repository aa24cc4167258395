#pragma once
// The silent backend of headless runs: it hands out channels and plays nothing.
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace sl {

class NullAudioBackend : public AudioBackend {
 public:
  explicit NullAudioBackend(int channels = 32) : used_(static_cast<size_t>(channels), false) {}
  const char* name() const override { return "null"; }
  int channelCount() const override { return static_cast<int>(used_.size()); }
  int Start(const std::shared_ptr<AudioClip>& clip, double fromFrame, float pitch, bool loop) override;
  void Stop(int channel) override;
  void SetPaused(int, bool) override {}
  void SetGain(int, float, float) override {}

 private:
  std::vector<bool> used_;
};

}  // namespace sl
