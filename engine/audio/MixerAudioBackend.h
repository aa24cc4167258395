#pragma once
// Sound through SDL2_mixer: clips are converted (and resampled for pitch) to the device's format
// once per clip and pitch, and played on mixer channels from any frame.
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace sl {

class MixerAudioBackend : public AudioBackend {
 public:
  MixerAudioBackend();
  ~MixerAudioBackend() override;
  // Opens the audio device; false (with the reason) when there is none.
  bool Open(int channels, std::string& error);

  const char* name() const override { return "SDL_mixer"; }
  int channelCount() const override { return static_cast<int>(channels_.size()); }
  int Start(const std::shared_ptr<AudioClip>& clip, double fromFrame, float pitch, bool loop) override;
  void Stop(int channel) override;
  void SetPaused(int channel, bool paused) override;
  void SetGain(int channel, float gain, float pan) override;
  void Update() override;
  // True while the mixer is playing the channel.
  bool Playing(int channel) const;

 private:
  struct Pcm;
  struct Channel;
  std::shared_ptr<Pcm> Convert(const std::shared_ptr<AudioClip>& clip, float pitch);
  void Play(int channel, size_t fromFrame, bool loopNow);

  bool open_ = false;
  bool initedSdl_ = false;
  int frequency_ = 44100;
  int deviceChannels_ = 2;
  unsigned short format_ = 0;
  int bytesPerFrame_ = 4;
  std::vector<std::unique_ptr<Channel>> channels_;
  std::map<std::pair<const AudioClip*, int>, std::weak_ptr<Pcm>> converted_;
};

}  // namespace sl
