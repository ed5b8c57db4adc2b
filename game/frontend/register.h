/*
 * Declares the one call that registers the front end's behaviours.
 */
#pragma once

namespace eng { class Registry; }

namespace game {

void registerFrontend(eng::Registry& registry);

}  // namespace game
