/*
 * Placing the new mirror finishes the station; putting it away removes its pulse and collider,
 * where present, and hides it.
 */
#include "game/stations/repair/mirror/mirror_drag.h"

#include "engine/physics/box_collider.h"
#include "engine/scene/game_object.h"
#include "game/core/station/pulse.h"

namespace game {

void MirrorDrag::placed() { station().finish(); }

void MirrorDrag::finishStep() {
    if (auto* pulse = gameObject()->get<ScaleBtnEffect>()) pulse->destroy();
    if (auto* box = gameObject()->get<eng::BoxCollider>()) box->destroy();
    gameObject()->setActive(false);
}

}  // namespace game
