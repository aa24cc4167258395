#pragma once
// Makes the loading screen, the scene-entry components and the mission picture record
// creatable from content.

namespace sl::game {

void RegisterScenesTypes();

}  // namespace sl::game
