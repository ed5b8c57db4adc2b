#pragma once

namespace eng {
class World;
}

namespace game {

// How the game answers a touch that nothing can use now: the car honks and bounces, a
// locked button jiggles with a little "not yet" and a hand shows the right one, anything
// else that shows wobbles with a boing.
void installTouchAnswers(eng::World& world);

}  // namespace game
