#pragma once
// Registers every type content can name: the engine rooms' and the game rooms'. Called once
// before content loads (by the executable, and by tests that load the shipped content).

namespace sl::game {

void RegisterGameTypes();

}  // namespace sl::game
