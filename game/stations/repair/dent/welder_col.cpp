#include "game/stations/repair/dent/welder_col.h"

#include "engine/physics/box_collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/core/state/sound_controller.h"
#include "game/core/station/celebration.h"
#include "game/core/station/pulse.h"

namespace game {
namespace {

// Seam alpha per second of contact: 5 s of welding.
constexpr float kWeldRate = 0.2f;

}  // namespace

void welderCol::onTriggerStay(eng::BoxCollider& other) {
    eng::GameObject* seam = other.gameObject();
    if (!seam->compareTag("light")) return;
    if (val > 0) {
        val -= kWeldRate * time().physicsStep;
        seam->sprite().setColor({1, 1, 1, val});
        sparks(true);
        return;
    }
    welded(seam);
}

void welderCol::onTriggerExit(eng::BoxCollider& other) {
    if (other.gameObject()->compareTag("light")) sparks(false);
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
