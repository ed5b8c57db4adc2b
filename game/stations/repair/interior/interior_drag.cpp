/*
 * Drives the interior tools, which work in two ways. The object named "SoldGun" is held over a
 * fixed area and gathers progress in SoldVal, while the others are dropped on a placeholder and
 * leave the press, drag and release steps to ToolDrag. A finished soldering pass is reported to
 * the station, which hands out the next tool, and the gun then drops this behaviour.
 */
#include "game/stations/repair/interior/interior_drag.h"

#include "engine/physics/box_collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/core/state/sound_controller.h"
#include "game/core/station/pulse.h"
#include "game/stations/repair/interior/interior_repair_obj.h"

namespace game {
namespace {

// The burst transistor's legs, where the gun's tip has to be.
constexpr WorkArea kSolderArea{-1.93f, -1.02f, -0.91f, -0.25f};
// A pass is done above 0.9, after 4.5 s of soldering.
constexpr float kSolderRate = 0.2f, kSolderDone = 0.9f;

}  // namespace

void InteriorDrag::start() {
    ToolDrag::start();
    SoldVal = 0;
}

std::optional<ToolDrag::DragGoal> InteriorDrag::dragGoal() const {
    return isGun() ? kSolderArea.goal() : ToolDrag::dragGoal();
}

bool InteriorDrag::isGun() const { return gameObject()->name() == "SoldGun"; }

InteriorRepairObj* InteriorDrag::station() const {
    auto* s = find("Controller")->get<InteriorRepairObj>();
    if (!s) world().errorOnce(gameObject()->path() + ": \"Controller\" carries no InteriorRepairObj");
    return s;
}

void InteriorDrag::pressStep() {
    if (isGun()) find("Indicators")->child(1)->setActive(true);
    else ToolDrag::pressStep();
}

void InteriorDrag::dragStep() {
    if (isGun()) solder();
    else ToolDrag::dragStep();
}

// Progress is kept when the gun leaves the area or is released: 2 s of contact give 0.4, another
// 2.5 s bring it to 0.9, and the pass ends on the first step above that.
void InteriorDrag::solder() {
    if (!kSolderArea.contains(gameObject()->position())) {
        sparkOff();
        return;
    }
    SoundController::Inst().SoundPlaying("SoldSound");
    gameObject()->child(0)->setActive(true);
    SoldVal += kSolderRate * time().deltaTime;
    if (SoldVal <= kSolderDone) return;
    if (InteriorRepairObj* s = station()) s->BurstTrans(gameObject());
    gameObject()->child(0)->setActive(false);
    OnEnableFalse2();
    find("Indicators")->child(1)->setActive(false);
    SoundController::Inst().SoundStop("SoldSound");
}

void InteriorDrag::sparkOff() {
    SoundController::Inst().SoundStop("SoldSound");
    gameObject()->child(0)->setActive(false);
}

void InteriorDrag::releaseStep() {
    if (!isGun()) {
        ToolDrag::releaseStep();
        return;
    }
    find("Indicators")->child(1)->setActive(false);
    sparkOff();
}

// Rubbish and the new transistor both send their placeholder through BasketInn(); the transistor
// also brings the gun back for its second pass.
void InteriorDrag::placed() {
    const std::string& tool = gameObject()->name();
    if (tool == "Needle" || tool == "ScreDiv") {
        // Placed, it waits on its placeholder for a tap.
        armButton(placeholder());
        return;
    }
    InteriorRepairObj* s = station();
    if (!s) return;
    s->BasketInn(placeholder());
    if (tool == "Transistor") s->handOut(find("SoldGun"));
}

// The effect and the collider are looked up first, so a tool lacking either is still put away.
void InteriorDrag::finishStep() {
    if (auto* effect = gameObject()->get<selectEffect>()) effect->destroy();
    if (auto* box = gameObject()->get<eng::BoxCollider>()) box->destroy();
    gameObject()->setActive(false);
}

// Runs once per behaviour, since a second call returns at the destroyed() check. Tweens are
// stopped before the position is set, so that none can carry the gun away from Pos afterwards.
void InteriorDrag::OnEnableFalse2() {
    if (destroyed()) return;
    gameObject()->sprite().sortingOrder = Sort;
    destroy();
    stopTweens(gameObject());
    if (auto* effect = gameObject()->get<selectEffect>()) effect->destroy();
    // The collider stays: after the new transistor the gun is picked up again.
    gameObject()->setLocalPosition(Pos);
}

}  // namespace game
