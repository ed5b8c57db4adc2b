#pragma once

namespace eng { class World; }

namespace game {

// Adds the game's own state to the world's dump: "game" holds the Game state fields that
// the game reads or writes, "flags" every class-wide field of the behaviour classes.
void installStateDump(eng::World& world);

}  // namespace game
