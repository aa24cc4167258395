#pragma once
// Registers the soldiers' components, state-machine assets and records for content.

namespace sl::game {

// Safe to call more than once.
void RegisterAiTypes();

}  // namespace sl::game
