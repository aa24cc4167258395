#pragma once
// Registers the mission flow's components and records for content.

namespace sl::game {

// Safe to call more than once.
void RegisterMissionTypes();

}  // namespace sl::game
