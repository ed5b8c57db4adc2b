/*
 * Declares the call that enters the effect types into a registry.
 */
#pragma once

namespace eng { class Registry; }

namespace game {

void registerEffects(eng::Registry& registry);

}  // namespace game
