/*
 * Runs the paint gun: each drag step shows or hides the spray by the gun's place, and later raises
 * the alpha of the colour overlays. PaintBool, raised by paintTrig, opens that second phase, and
 * colorsVal carries the alpha through it until the station is finished. The colour is read from
 * PaintObj's ColorVal each time it is needed, so no copy is kept here.
 */
#include "game/stations/custom/paint/paint_drag.h"

#include "engine/physics/box_collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"
#include "game/core/state/sound_controller.h"
#include "game/core/station/pulse.h"
#include "game/stations/custom/paint/paint_obj.h"

namespace game {
namespace {

constexpr WorkArea kWorkArea{-4.58f, 3.97f, -2.34f, 2.01f};
constexpr int kSpray = 5;          // the gun's child that is the spray itself
constexpr float kStartAlpha = 0.47f;
constexpr float kDeepenRate = 0.12f;  // alpha per second of spraying moves
constexpr float kGunZ = -0.87f;
constexpr eng::Vec3 kParking{4.9663f, -5.5573f, 0};

}  // namespace

void PaintDrag::start() {
    AreaTool::start();
    colorsVal = kStartAlpha;
    // PaintBool is static and outlives the gun; without this reset a later gun could deepen the
    // colour with masks still on.
    PaintBool = false;
}

WorkArea PaintDrag::workArea() const { return kWorkArea; }

bool PaintDrag::isGun() const { return gameObject()->name() == "PaintGun"; }

float PaintDrag::heldZ() const { return isGun() ? kGunZ : 0; }

int PaintDrag::colour() const {
    auto* paint = find("Controller")->get<PaintObj>();
    return paint ? paint->ColorVal : 0;
}

void PaintDrag::dragStep() {
    if (!isGun()) return;
    eng::GameObject* gun = gameObject();
    if (!overWorkArea()) {
        sprayOff();
        return;
    }
    gun->child(kSpray)->setActive(true);
    gun->child(colour())->setActive(true);
    SoundController::Inst().SoundPlaying("ShowerSound");
    // The spray above shows even when the gun is held still; only the deepening needs movement.
    if (!PaintBool || !moving()) return;
    if (colorsVal < 1) {
        // From 0.47 at 0.12 per second, full alpha takes about 4.4 s of moving (0.53 / 0.12). The
        // last step may pass 1 slightly, and the next moving step then finishes.
        colorsVal += time().deltaTime * kDeepenRate;
        for (eng::GameObject* overlay : find("CarBodyColors")->children())
            if (auto* sprite = overlay->get<eng::SpriteRenderer>()) sprite->setColor({1, 1, 1, colorsVal});
        return;
    }
    station().finish();
    gun->setActive(false);
    // This path does not go through sprayOff(), so the sound needs its own stop.
    SoundController::Inst().SoundStop("ShowerSound");
}

void PaintDrag::releaseStep() {
    if (isGun()) sprayOff();
}

void PaintDrag::sprayOff() {
    gameObject()->child(colour())->setActive(false);
    gameObject()->child(kSpray)->setActive(false);
    SoundController::Inst().SoundStop("ShowerSound");
}

// Nothing in the station retires the gun this way; it is the tool's own finish.
void PaintDrag::finishStep() {
    eng::GameObject* gun = gameObject();
    removeEffect<selectEffect>(gun);
    if (auto* box = gun->get<eng::BoxCollider>()) box->destroy();
    gun->sprite().setColor({1, 1, 1, 0});
    gun->child(1)->sprite().setColor({1, 1, 1, 0});
    gun->setLocalPosition(kParking);
}

}  // namespace game
