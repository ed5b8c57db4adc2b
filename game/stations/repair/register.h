/*
 * Declares the call that registers the washing station's classes.
 */
#pragma once

namespace eng { class Registry; }

namespace game {

void registerRepairStations(eng::Registry& registry);

}  // namespace game
