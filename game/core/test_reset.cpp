/*
 * Resets the game manager first and then the class states, for tests.
 */
#include "game/core/test_reset.h"

#include "game/core/class_state.h"
#include "game/core/game_manager.h"

namespace game {

void resetGameForTests() {
    GameManager::resetForTests();
    ClassState::resetAll();
}

}  // namespace game
