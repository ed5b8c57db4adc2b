#pragma once

namespace eng {
class World;
}

namespace game {

// The soft sound every press of a button, tool or tappable thing makes in the frame the
// finger lands (unless the press already sounded, as a tool's pick-up does).
void installPressSound(eng::World& world);

}  // namespace game
