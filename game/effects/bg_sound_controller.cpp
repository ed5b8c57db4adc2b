#include "game/effects/bg_sound_controller.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/game_object.h"

namespace game {

BgSoundController::~BgSoundController() { forget(); }

void BgSoundController::wake() {
    if (Instance && Instance != this) {
        gameObject()->destroy();
        return;
    }
    Instance = this;
    gameObject()->audio().music = true;  // the grown-ups' music mute is for this sound
    // Only a root can outlive a load; surviving with a parent would keep the whole group.
    if (gameObject()->parent()) gameObject()->setParent(nullptr, true);
    gameObject()->keepAcrossLoads();
}

// A keeper that is gone must not stay the Instance: every later music object would
// remove itself against a dead pointer and the game would fall silent.
void BgSoundController::whenDestroyed() { forget(); }

void BgSoundController::forget() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace game
