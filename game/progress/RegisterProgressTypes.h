#pragma once
// Makes the progress and settings components creatable from content.

namespace sl::game {

void RegisterProgressTypes();

}  // namespace sl::game
