#pragma once
// The audio room's content types: the ambient environment, its records, the one-shot sound
// object and the state-bound sound.

namespace sl::game {

void RegisterGameAudioTypes();

}  // namespace sl::game
