#pragma once
#include "engine/scene/behaviour.h"

namespace game {

// Turns the colour wheel from the touch pad's "Horizontal" axis, and plays the wheel's
// sound on a fast swipe.
class TuchCheck : public eng::Behaviour {
public:
    float hori = 0;  // the axis times this frame's time
    float vert = 0;

    void start() override;
    void update() override;
};

}  // namespace game
