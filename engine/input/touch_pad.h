#pragma once
#include "engine/core/vec.h"
#include "engine/scene/behaviour.h"

namespace eng {

class Registry;

// An on-screen touch pad: the collider of its object is a region of the control layer,
// and the finger (or the held mouse) moving over it sets the axes "Horizontal" (right
// positive) and "Vertical" (up positive) to the movement in screen pixels since the last
// drag step, for that frame. A finger held still, or lifted, gives 0.
class TouchPad : public Behaviour {
public:
    void onPointerDown() override;
    void onPointerDrag() override;
    void whenDisabled() override;

private:
    Vec2 last_;
};

// Makes "TouchPad" available to scene files.
void registerTouchPad(Registry& registry);

}  // namespace eng
