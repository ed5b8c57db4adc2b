/*
 * Copies the object's position to the world's camera each frame while live.
 */
#include "engine/render/view_camera.h"

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace eng {

void ViewCamera::stepFrame(const Time&) {
    if (!live()) return;
    gameObject()->world().camera().position = gameObject()->position();
}

}  // namespace eng
