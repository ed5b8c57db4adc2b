#pragma once

namespace eng { class Registry; }

namespace game {

// Registers every behaviour type of the game with the engine's registry.
void registerGameTypes(eng::Registry& registry);

}  // namespace game
