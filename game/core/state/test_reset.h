#pragma once

namespace game {

// Back to a fresh start of the app: a new Game state and every class-wide field at its
// first value. For tests, which run many games in one process.
void resetGameForTests();

}  // namespace game
