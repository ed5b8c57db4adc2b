/*
 * Puts a delivered engine tool away and chooses the next step from the tool's object name. After
 * Engine, Ac and Wires the next button is armed right here; the other five names go on to the
 * station on "Controller". A name outside these eight starts nothing.
 */
#include "game/stations/repair/engine/enginge_rapairing_drag.h"

#include <string>

#include "engine/physics/box_collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/core/station/pulse.h"
#include "game/stations/repair/engine/engine_repair_obj.h"

namespace game {

void EngingeRapairingDrag::finishStep() {
    // The collider is destroyed, not just switched off, so a fitted tool cannot be grabbed again.
    gameObject()->collider().destroy();
    gameObject()->setActive(false);
    gameObject()->setLocalPosition(Pos);
}

void EngingeRapairingDrag::placed() {
    const std::string& part = gameObject()->name();
    eng::GameObject* fitted = placeholder();
    if (part == "Engine") {
        fitted->child(0)->setActive(true);
        armButton(find("ACBtn"));
    } else if (part == "Ac") {
        armButton(find("PipeBtn"));
    } else if (part == "Wires") {
        armButton(find("BatteryBtn"));
    } else if (EngineRepairObj* station = controller()) {
        // The clip's sequence belongs to the station: this behaviour is already gone.
        if (part == "Battery") station->Battery_Clip();
        else if (part == "BatteryClip") station->Clip(fitted);
        else if (part == "OilBottel") station->OilBComp(fitted);
        else if (part == "WaterBottel") station->WaterBComp(fitted);
        else if (part == "BWires") station->WiresBComp(fitted);
    }
}

// Returns null, after reporting the error once, when "Controller" has no station; placed() then
// skips the follow-up step.
EngineRepairObj* EngingeRapairingDrag::controller() const {
    auto* station = find("Controller")->get<EngineRepairObj>();
    if (!station) world().errorOnce(gameObject()->path() + ": no EngineRepairObj on \"Controller\"");
    return station;
}

}  // namespace game
