#include "game/stations/repair/tyre/heater_col.h"

#include "engine/physics/box_collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/stations/repair/tyre/tyre_repair_obj.h"

namespace game {
namespace {

// The mark fades out in 6.7 s of contact.
constexpr float kFadeRate = 0.15f;

}  // namespace

void heaterCol::onTriggerStay(eng::BoxCollider& other) {
    eng::GameObject* mark = other.gameObject();
    if (mark->name() != "PPuncture") return;
    if (v > 0) {
        v -= kFadeRate * time().deltaTime;
        mark->sprite().setColor({1, 1, 1, v});
        return;
    }
    if (TyreRepairObj* work = TyreRepairObj::On(world())) work->SealByFade();
}

}  // namespace game
