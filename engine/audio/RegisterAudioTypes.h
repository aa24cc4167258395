#pragma once
// Registers the audio room's content-creatable types.

namespace sl {

void RegisterAudioTypes();

}  // namespace sl
