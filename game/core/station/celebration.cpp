#include "game/core/station/celebration.h"

#include "engine/audio/audio_source.h"
#include "engine/render/particle_system.h"
#include "engine/scene/world.h"

namespace game {

void celebrationBurst(eng::World& world) {
    world.find("FinalParticles")->child(world.random().range(0, 3))->particles().play();
    world.find("ParSound")->audio().play();
}

void taskCheer(eng::World& world) { world.find("TaskSounds")->child(world.random().range(0, 4))->audio().play(); }

}  // namespace game
