#pragma once
// Renders a sound recipe: layers of noise, tones and note sequences, each with a start, a
// length, an envelope, an optional sweeping filter and repeats, summed and passed through
// effects (reverb, echo, drive), then scaled. Deterministic: the same recipe gives the same
// samples. Example (a rifle crack with a tail):
//   {"length": 1.6, "normalize": 0.95,
//    "layers": [{"type": "noise", "length": 0.12, "envelope": {"attack": 0.0005, "decay": 0.1, "curve": 4},
//                "filter": {"type": "highpass", "cutoff": 900}},
//               {"type": "tone", "wave": "sine", "frequency": 140, "to": 45, "length": 0.25,
//                "envelope": {"decay": 0.25, "curve": 3}, "gain": 0.8}],
//    "effects": [{"type": "reverb", "room": 0.85, "damping": 0.35, "mix": 0.35}]}
// Layer fields: type ("noise": color white|pink|brown; "tone": wave sine|square|saw|triangle,
// frequency, to, sweep exp|linear, lfo {rate, depth, wave}; "notes": wave, bpm, notes
// ["A3:1", "-:0.5", ...] with a per-note envelope), start, length (s), gain, seed, envelope
// {attack, hold, decay, sustain, release, curve}, filter {type lowpass|highpass|bandpass,
// cutoff, to, q}, repeat {count, every}, pan is not used (clips are mono).
// Clip fields: length (s, default the end of the last layer), sampleRate (default 44100),
// gain, normalize (peak), effects, loop (a hint for sources). Limits: 60 s, 64 layers,
// 256 repeats, 1024 notes, 16 effects.
#include <string>
#include <vector>

namespace sl {

class AudioSynth {
 public:
  struct Result {
    std::vector<float> samples;  // mono
    int sampleRate = 44100;
    bool loop = false;
  };
  // False with a message naming the layer or effect on bad input.
  static bool Render(const std::string& recipeJson, Result& out, std::string& error);
};

}  // namespace sl
