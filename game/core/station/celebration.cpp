/*
 * Plays randomly chosen celebration effects from the scene and declares the objects those lookups
 * rely on, so each play function and its needs must change together.
 */
#include "game/core/station/celebration.h"

#include "engine/audio/audio_source.h"
#include "engine/render/particle_system.h"
#include "engine/scene/world.h"
#include "game/core/scene_needs.h"

namespace game {

void celebrationBurst(eng::World& world) {
    // The upper bound is exclusive: range(0, 3) picks 0, 1 or 2, matching the three children in
    // burstNeeds().
    world.find("FinalParticles")->child(world.random().range(0, 3))->particles().play();
    world.find("ParSound")->audio().play();
}

void taskCheer(eng::World& world) { world.find("TaskSounds")->child(world.random().range(0, 4))->audio().play(); }

std::vector<eng::Need> burstNeeds() {
    return {sceneChildren("FinalParticles", 3, "particles"), sceneObject("ParSound", "audio")};
}

// The count of 4 covers the indices 0 to 3 that taskCheer() can draw.
std::vector<eng::Need> cheerNeeds() { return {sceneChildren("TaskSounds", 4, "audio")}; }

std::vector<eng::Need> celebrationNeeds() {
    std::vector<eng::Need> both = burstNeeds();
    for (eng::Need& n : cheerNeeds()) both.push_back(std::move(n));
    return both;
}

}  // namespace game
