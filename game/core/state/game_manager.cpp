/*
 * Holds the record in one static slot, filled on demand by Instance().
 */
#include "game/core/state/game_manager.h"

namespace game {

std::unique_ptr<GameManager>& GameManager::slot() {
    static std::unique_ptr<GameManager> instance;
    return instance;
}

GameManager& GameManager::Instance() {
    auto& s = slot();
    if (!s) s.reset(new GameManager());
    return *s;
}

// References obtained from Instance() before this call dangle afterwards.
void GameManager::resetForTests() { slot().reset(); }

}  // namespace game
