#pragma once

namespace eng { class World; }

namespace game {

// The celebration burst: the particles of a random child (0 to 2) of "FinalParticles" and
// the sound of "ParSound".
void celebrationBurst(eng::World& world);
// The task cheer: the sound of a random child (0 to 3) of "TaskSounds".
void taskCheer(eng::World& world);

}  // namespace game
