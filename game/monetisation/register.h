/*
 * Declares the call that registers the monetisation behaviours with the engine.
 */
#pragma once

namespace eng { class Registry; }

namespace game {

void registerMonetisation(eng::Registry& registry);

}  // namespace game
