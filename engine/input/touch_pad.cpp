/*
 * Turns finger movement over the pad into two axis values, each the difference from the previous
 * step's pointer position.
 */
#include "engine/input/touch_pad.h"

#include "engine/scene/registry.h"
#include "engine/scene/world.h"

namespace eng {

// Starting from the press position keeps the first drag step from jumping.
void TouchPad::onPointerDown() { last_ = world().input().pointerScreen(); }

void TouchPad::onPointerDrag() {
    PointerRouter& input = world().input();
    const Vec2 now = input.pointerScreen();
    input.setAxis("Horizontal", now.x - last_.x);
    input.setAxis("Vertical", last_.y - now.y);  // screen y runs down
    last_ = now;
}

// Overwrites any movement already set this frame.
void TouchPad::whenDisabled() {
    world().input().setAxis("Horizontal", 0);
    world().input().setAxis("Vertical", 0);
}

void registerTouchPad(Registry& registry) {
    registry.add<TouchPad>("TouchPad").needs({.has = "collider"});
}

}  // namespace eng
