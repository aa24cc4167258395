/*
 * Renders clips into PCM in the device's own format and points mixer chunks at those bytes, so
 * pitch and start position are settled before the mixer sees anything. Open has to succeed before
 * Start hands out channels. Start takes the first slot without pcm, gets its bytes from Convert
 * and passes them to the mixer through Play. A slot stays taken after its sound ends, until Stop.
 * Update has to run regularly, because it turns the finished tail of a loop into the full loop.
 */
#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/audio/AudioClip.h"

namespace sl {

struct MixerAudioBackend::Pcm {
  std::vector<Uint8> bytes;
  size_t frames = 0;
  double ratio = 1.0;  // clip frames per device frame
  unsigned version = 0;
};

// The mixer keeps a pointer to chunk, and chunk points into pcm's bytes, so both must stay put and
// alive until the channel is halted. A non-null pcm marks the slot as taken.
struct MixerAudioBackend::Channel {
  std::shared_ptr<Pcm> pcm;
  Mix_Chunk chunk{};
  bool loop = false;
  bool tail = false;  // playing the rest of a loop that began part-way; the full loop follows
};

MixerAudioBackend::MixerAudioBackend() = default;

MixerAudioBackend::~MixerAudioBackend() {
  if (open_) {
    // Halting comes before channels_ is cleared, since the mixer reads the bytes that the channels
    // own.
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
  }
  channels_.clear();
  if (initedSdl_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudioBackend::Open(int channels, std::string& error) {
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = SDL_GetError();
      return false;
    }
    initedSdl_ = true;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    error = Mix_GetError();
    return false;
  }
  // Set before the checks below, so the destructor closes the device even when one of them fails;
  // channels_ is then empty and Start returns -1.
  open_ = true;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&frequency_, &format, &deviceChannels_)) {
    error = Mix_GetError();
    return false;
  }
  format_ = format;
  if (format != AUDIO_S16SYS && format != AUDIO_F32SYS) {
    error = "unsupported device format";
    return false;
  }
  bytesPerFrame_ = deviceChannels_ * (format == AUDIO_S16SYS ? 2 : 4);
  Mix_AllocateChannels(channels);
  for (int i = 0; i < channels; ++i) channels_.push_back(std::make_unique<Channel>());
  return true;
}

std::shared_ptr<MixerAudioBackend::Pcm> MixerAudioBackend::Convert(const std::shared_ptr<AudioClip>& clip, float pitch) {
  // Pitch is rounded to hundredths, and the ratio uses the rounded value, so equal keys mean equal
  // sound. The cache holds weak pointers: a rendering lives only while a channel or caller owns
  // it, and a changed clip version forces a new one.
  const int pitchKey = static_cast<int>(std::lround(pitch * 100.0f));
  auto key = std::make_pair(clip.get(), pitchKey);
  if (auto it = converted_.find(key); it != converted_.end())
    if (auto p = it->second.lock(); p && p->version == clip->version()) return p;
  auto pcm = std::make_shared<Pcm>();
  pcm->version = clip->version();
  // A 22050 Hz clip at pitch 1.5 on a 44100 Hz device gives 22050 * 1.5 / 44100 = 0.75, so 22050
  // clip frames become 29400 device frames.
  pcm->ratio = static_cast<double>(clip->frequency()) * (pitchKey / 100.0) / frequency_;
  pcm->frames = static_cast<size_t>(std::max(1.0, std::floor(clip->samples() / pcm->ratio)));
  pcm->bytes.assign(pcm->frames * static_cast<size_t>(bytesPerFrame_), 0);
  const auto& d = clip->data();
  const int cc = clip->channels();
  const size_t last = static_cast<size_t>(clip->samples() - 1);
  for (size_t j = 0; j < pcm->frames; ++j) {
    double src = j * pcm->ratio;
    size_t i0 = std::min(last, static_cast<size_t>(src));
    size_t i1 = std::min(last, i0 + 1);
    float t = static_cast<float>(src - std::floor(src));
    for (int ch = 0; ch < deviceChannels_; ++ch) {
      // Device channels beyond the clip's own repeat its last one, so a mono clip sounds on both
      // sides.
      int sc = std::min(ch, cc - 1);
      float a = d[i0 * cc + sc], b = d[i1 * cc + sc];
      float v = std::clamp(a + (b - a) * t, -1.0f, 1.0f);
      Uint8* out = pcm->bytes.data() + j * bytesPerFrame_;
      if (format_ == AUDIO_S16SYS) {
        Sint16 s = static_cast<Sint16>(std::lround(v * 32767.0f));
        std::memcpy(out + ch * 2, &s, 2);
      } else {
        std::memcpy(out + ch * 4, &v, 4);
      }
    }
  }
  converted_[key] = pcm;
  return pcm;
}

void MixerAudioBackend::Play(int channel, size_t fromFrame, bool loopNow) {
  Channel& c = *channels_[static_cast<size_t>(channel)];
  fromFrame = std::min(fromFrame, c.pcm->frames - 1);
  // Zero marks the bytes as not owned by the chunk; they belong to pcm.
  c.chunk.allocated = 0;
  c.chunk.abuf = c.pcm->bytes.data() + fromFrame * static_cast<size_t>(bytesPerFrame_);
  c.chunk.alen = static_cast<Uint32>((c.pcm->frames - fromFrame) * static_cast<size_t>(bytesPerFrame_));
  c.chunk.volume = MIX_MAX_VOLUME;
  Mix_PlayChannel(channel, &c.chunk, loopNow ? -1 : 0);
}

int MixerAudioBackend::Start(const std::shared_ptr<AudioClip>& clip, double fromFrame, float pitch, bool loop) {
  if (!open_ || !clip) return -1;
  for (size_t i = 0; i < channels_.size(); ++i) {
    Channel& c = *channels_[i];
    if (c.pcm) continue;
    c.pcm = Convert(clip, std::clamp(pitch, 0.05f, 8.0f));
    c.loop = loop;
    // Clip frames become device frames: 3000 at ratio 0.75 is 4000. The mixer repeats a chunk from
    // the chunk's start, so a loop begun there plays to the end once as a tail.
    size_t from = static_cast<size_t>(std::max(0.0, fromFrame / c.pcm->ratio));
    c.tail = loop && from > 0;
    Play(static_cast<int>(i), from, loop && from == 0);
    return static_cast<int>(i);
  }
  return -1;
}

void MixerAudioBackend::Stop(int channel) {
  if (channel < 0 || channel >= static_cast<int>(channels_.size())) return;
  Mix_HaltChannel(channel);
  channels_[static_cast<size_t>(channel)]->pcm.reset();
  channels_[static_cast<size_t>(channel)]->tail = false;
}

void MixerAudioBackend::SetPaused(int channel, bool paused) {
  if (channel < 0 || channel >= static_cast<int>(channels_.size())) return;
  bool now = Mix_Paused(channel) != 0;
  if (paused && !now) Mix_Pause(channel);
  if (!paused && now) Mix_Resume(channel);
}

void MixerAudioBackend::SetGain(int channel, float gain, float pan) {
  if (channel < 0 || channel >= static_cast<int>(channels_.size())) return;
  Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  pan = std::clamp(pan, -1.0f, 1.0f);
  // Pan only lowers the far side: 0.5 gives left 128 and right 255.
  Uint8 left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - pan)));
  Uint8 right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + pan)));
  Mix_SetPanning(channel, left, right);
}

bool MixerAudioBackend::Playing(int channel) const {
  return channel >= 0 && channel < static_cast<int>(channels_.size()) && Mix_Playing(channel) != 0;
}

void MixerAudioBackend::Update() {
  for (size_t i = 0; i < channels_.size(); ++i) {
    Channel& c = *channels_[i];
    // Mix_Playing also counts paused channels, so a paused tail is not taken for a finished one.
    if (c.pcm && c.tail && !Mix_Playing(static_cast<int>(i))) {
      c.tail = false;
      Play(static_cast<int>(i), 0, true);
    }
  }
}

}  // namespace sl
