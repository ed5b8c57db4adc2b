#include "game/stations/repair/dent/welder_col.h"

#include "engine/physics/box_collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/core/state/sound_controller.h"
#include "game/core/station/celebration.h"
#include "game/core/station/pulse.h"
#include "game/core/tool/contact_fade.h"

namespace game {
namespace {

// The seam, 5 s of welding from alpha 1.
const ContactFade kWeld{.tag = "light", .rate = -0.2f, .clock = ContactFade::Clock::PhysicsStep, .whitens = true};

}  // namespace

void welderCol::onTriggerStay(eng::BoxCollider& other) {
    eng::GameObject* seam = other.gameObject();
    if (!kWeld.worksOn(*seam)) return;
    if (!kWeld.step(val, seam->sprite(), time())) {
        sparks(true);
        return;
    }
    welded(seam);
}

void welderCol::onTriggerExit(eng::BoxCollider& other) {
    if (kWeld.worksOn(*other.gameObject())) sparks(false);
}

void welderCol::sparks(bool on) {
    // The welder is this behaviour's own object: once it is put away it cannot be found
    // by name, and a late leave event must still reach its sparks.
    gameObject()->child(0)->setActive(on);
    if (on) SoundController::Inst().SoundPlaying("SparkSound");
    else SoundController::Inst().SoundStop("SparkSound");
}

void welderCol::welded(eng::GameObject* seam) {
    seam->setActive(false);
    sparks(false);
    gameObject()->setActive(false);
    celebrationBurst(world());
    taskCheer(world());
    armButton(find("HammerBtn"));
    // The seam is done once: a touch that is still reported in this step must not put the
    // welder away again and pile a second pulse on the hammer button.
    destroy();
}

}  // namespace game
