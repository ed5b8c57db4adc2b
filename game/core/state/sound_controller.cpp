/*
 * Finds a named object in the current world and switches its sound only when its state would
 * change. The name must exist there and have an audio part.
 */
#include "game/core/state/sound_controller.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/world.h"

namespace game {

SoundController& SoundController::Inst() {
    static SoundController instance;
    return instance;
}

void SoundController::SoundPlaying(std::string_view SName) {
    eng::AudioSource& a = eng::World::current().find(SName)->audio();
    // Repeated calls while it sounds issue no second play().
    if (!a.isPlaying()) a.play();
}

void SoundController::SoundStop(std::string_view SName) {
    eng::AudioSource& a = eng::World::current().find(SName)->audio();
    if (a.isPlaying()) a.stop();
}

}  // namespace game
