/*
 * Declares the core behaviours' registration; a forward-declared Registry suffices for the
 * reference.
 */
#pragma once

namespace eng { class Registry; }

namespace game {

void registerCore(eng::Registry& registry);

}  // namespace game
