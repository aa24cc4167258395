/*
 * Describes the three ambient audio records to the content system, tying each listed member to a
 * text name and each mode to a word. The strings are independent of the C++ names, so renaming a
 * member does not rename its entry here.
 */
#include "game/audio/AmbientAudio.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/RecordInfo.h"

namespace sl::game {

void RegisterAmbientAudioRecords() {
  using BaseMode = BaseAudio::Mode;
  // The mode words belong to this record's own enum; the local alias keeps it apart from the Mode
  // enums of the other two.
  RecordInfo::Register<BaseAudio>("BaseAudio")
      .Enum("mode", &BaseAudio::mode,
            {{"Playlist", BaseMode::Playlist}, {"Randomize", BaseMode::Randomize},
             {"FirstAsLoopOnly", BaseMode::FirstAsLoopOnly}})
      .Field("priority", &BaseAudio::priority)
      .Field("volume", &BaseAudio::volume)
      .Field("ignoreMusicMute", &BaseAudio::ignoreMusicMute)
      .Field("JumpInRndSample", &BaseAudio::JumpInRndSample)
      .Field("clips", &BaseAudio::clips);
  using FxMode = FxAudio::Mode;
  RecordInfo::Register<FxAudio>("FxAudio")
      .Field("name", &FxAudio::name)
      .Field("source", &FxAudio::source)
      .Enum("mode", &FxAudio::mode, {{"Loop", FxMode::Loop}, {"RandomByTime", FxMode::RandomByTime}})
      .Field("RndMinMaxTimeInSec", &FxAudio::RndMinMaxTimeInSec)
      .Field("RepeatOnPlay", &FxAudio::RepeatOnPlay)
      .Field("FadeOutTime", &FxAudio::FadeOutTime);
  using IndirectMode = indirectAudio::Mode;
  // "Loop" is the value 1 here but 0 in FxAudio, so the two word lists cannot be shared.
  RecordInfo::Register<indirectAudio>("indirectAudio")
      .Field("tag", &indirectAudio::tag)
      .Enum("mode", &indirectAudio::mode, {{"Once", IndirectMode::Once}, {"Loop", IndirectMode::Loop}})
      .Field("source", &indirectAudio::source);
}

}  // namespace sl::game
