#pragma once
#include <vector>

#include "engine/scene/registry.h"

namespace eng { class World; }

namespace game {

// The celebration burst: the particles of a random child (0 to 2) of "FinalParticles" and
// the sound of "ParSound".
void celebrationBurst(eng::World& world);
// The task cheer: the sound of a random child (0 to 3) of "TaskSounds".
void taskCheer(eng::World& world);

// What each of them looks up, for the needs of whoever celebrates.
std::vector<eng::Need> burstNeeds();
std::vector<eng::Need> cheerNeeds();
// Both: the burst and the cheer.
std::vector<eng::Need> celebrationNeeds();

}  // namespace game
