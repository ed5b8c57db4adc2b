/*
 * Resets both stores of process-wide state: the manager's record and the registered class fields.
 */
#include "game/core/state/test_reset.h"

#include "game/core/state/class_state.h"
#include "game/core/state/game_manager.h"

namespace game {

void resetGameForTests() {
    GameManager::resetForTests();
    ClassState::resetAll();
}

}  // namespace game
