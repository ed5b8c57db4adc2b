#pragma once
#include "engine/core/vec.h"

namespace eng {

// The one pointer of the game: the mouse, or the first finger. Positions are screen
// pixels, origin top-left, y down, in the same pixel space as Camera::setScreenSize.
struct PointerEvent {
    enum class Type { Down, Move, Up };
    Type type = Type::Move;
    Vec2 screen;
};

}  // namespace eng
