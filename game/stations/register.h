#pragma once

namespace eng { class Registry; }

namespace game {

// Registers every station's controller, tools and triggers.
void registerStations(eng::Registry& registry);

}  // namespace game
