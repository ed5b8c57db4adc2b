#include "game/stations/repair/tyre/heater_col.h"

#include "engine/physics/box_collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/core/tool/contact_fade.h"
#include "game/stations/repair/tyre/tyre_repair_obj.h"

namespace game {
namespace {

// The puncture mark fades out in 6.7 s of contact, counted on the frame time.
const ContactFade kMark{.name = "PPuncture", .rate = -0.15f, .clock = ContactFade::Clock::FrameTime, .whitens = true};

}  // namespace

void heaterCol::onTriggerStay(eng::BoxCollider& other) {
    eng::GameObject* mark = other.gameObject();
    if (!kMark.worksOn(*mark) || !kMark.step(v, mark->sprite(), time())) return;
    if (TyreRepairObj* work = TyreRepairObj::On(world())) work->SealByFade();
}

}  // namespace game
