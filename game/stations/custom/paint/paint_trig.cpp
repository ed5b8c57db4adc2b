/*
 * Takes paint masks off the body as the spray touches them, and tells PaintDrag when none is left.
 */
#include "game/stations/custom/paint/paint_trig.h"

#include "engine/physics/box_collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"
#include "game/stations/custom/paint/paint_drag.h"

namespace game {

void paintTrig::onTriggerEnter(eng::BoxCollider& other) {
    eng::GameObject* mask = other.gameObject();
    if (mask->tag() != "depth") return;
    if (auto* sprite = mask->get<eng::SpriteRenderer>()) sprite->setEnabled(false);
    other.setEnabled(false);
    // Moving the mask out of "Masked" is what lowers the count tested next; hiding it alone would
    // not.
    mask->setParent(find("Dummy"));
    if (find("Masked")->childCount() == 0) PaintDrag::PaintBool = true;
}

}  // namespace game
