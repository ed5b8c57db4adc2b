/*
 * Splits the tyre tools by object name. The gun works through drag steps: over the tread it adds
 * time to Aval until that passes 1, then tells TyreRepairObj to seal. The other tools keep
 * ToolDrag's steps, and placed() readies their placeholder for the tap that TyreRepairObj's
 * sequences answer. Leaving the tread or letting go stops the steam but keeps Aval, so heating can
 * be done in several goes.
 */
#include "game/stations/repair/tyre/tyre_drag.h"

#include "engine/input/button.h"
#include "engine/physics/box_collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/core/state/sound_controller.h"
#include "game/core/station/pulse.h"
#include "game/stations/repair/tyre/tyre_repair_obj.h"

namespace game {
namespace {

// Over the tyre's tread.
constexpr WorkArea kHeatArea{-0.58f, 0.94f, -1.47f, 1.56f};
// Sealed above 1, after 5 s of heating.
constexpr float kHeatRate = 0.2f;

}  // namespace

void TyreDrag::start() {
    ToolDrag::start();
    Aval = 0;
}

std::optional<ToolDrag::DragGoal> TyreDrag::dragGoal() const {
    return isGun() ? kHeatArea.goal() : ToolDrag::dragGoal();
}

bool TyreDrag::isGun() const { return gameObject()->name() == "Gun"; }

void TyreDrag::pressStep() {
    if (!isGun()) ToolDrag::pressStep();
}

void TyreDrag::dragStep() {
    if (isGun()) heat();
    else ToolDrag::dragStep();
}

void TyreDrag::placed() {
    eng::GameObject* p = placeholder();
    const std::string& tool = gameObject()->name();
    if (tool == "Plaier") p->child(0)->setActive(true);
    if (tool == "RubberTool") {
        p->child(0)->setActive(true);
        p->child(1)->setActive(true);
    }
    armButton(p);
}

void TyreDrag::heat() {
    // Once the puncture is sealed, whichever rule sealed it, the gun only cools down.
    TyreRepairObj* work = TyreRepairObj::On(world());
    // Without a TyreRepairObj the area alone decides, and the gun still heats; the null check here
    // and the one before SealByGun() go together.
    if (!kHeatArea.contains(gameObject()->position()) || (work && work->sealed())) {
        hotAirOff();
        return;
    }
    gameObject()->child(0)->setActive(true);
    SoundController::Inst().SoundPlaying("SteamSound");
    Aval += kHeatRate * time().deltaTime;
    // At exactly 1 the gun still heats. A step of 0.02 s adds 0.004, so about 250 such steps lead
    // up to the seal.
    if (Aval <= 1) return;
    SoundController::Inst().SoundStop("SteamSound");
    if (work) work->SealByGun();
    OnEnableFalse();
}

void TyreDrag::hotAirOff() {
    gameObject()->child(0)->setActive(false);
    SoundController::Inst().SoundStop("SteamSound");
}

void TyreDrag::releaseStep() {
    if (isGun()) hotAirOff();
    else ToolDrag::releaseStep();
}

void TyreDrag::finishStep() {
    if (auto* effect = gameObject()->get<selectEffect>()) effect->destroy();
    if (auto* box = gameObject()->get<eng::BoxCollider>()) box->destroy();
    gameObject()->setActive(false);
    gameObject()->setLocalPosition(Pos);
}

}  // namespace game
