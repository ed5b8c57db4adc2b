/*
 * Makes the engine station's tool behaviour and its controller known to the registry by name, with
 * the fields and methods that can be reached by name. Each registration also lists the scene
 * objects its code looks up, together with the component or number of children expected there.
 */
#include "game/core/scene_needs.h"
#include "game/stations/repair/engine/engine_repair_obj.h"
#include "game/stations/repair/engine/enginge_rapairing_drag.h"

namespace game {

void registerEngineRepair(eng::Registry& r) {
    auto drag = registerTool<EngingeRapairingDrag>(r, "EngingeRapairingDrag");
    drag.field("Sort", &EngingeRapairingDrag::Sort)
        .field("distance", &EngingeRapairingDrag::distance)
        .needs(sceneObject("Controller"))
        .needs(sceneChildren("PEngine", 1))
        .needs(sceneObject("ACBtn", "button"))
        .needs(sceneObject("PipeBtn", "button"))
        .needs(sceneObject("BatteryBtn", "button"))
        // What the controller's steps that an arriving tool calls look up.
        .needs(sceneObject("PourSound", "audio"))
        .needs(sceneChildren("PBatteryClip", 1))
        .needs(sceneChildren("PWaterBottel", 1))
        .needs(sceneChildren("PBWires", 1));
    // Placeholder names are "P" plus the tool's name, so "Engine" asks for "PEngine". The list
    // holds the same eight names that EngingeRapairingDrag::placed() compares, and a new tool has
    // to be added in both places.
    for (const char* part : {"Engine", "Ac", "Wires", "Battery", "BatteryClip", "OilBottel", "WaterBottel", "BWires"})
        drag.needs(sceneObject(std::string("P") + part, "sprite"));

    // Clip, OilBComp, WaterBComp and WiresBComp are left out because the tools call them directly
    // and pass the placeholder. The three fill steps are represented here by their waiting
    // coroutines instead.
    registerStation<EngineRepairObj>(r, "EngineRepairObj")
        .field("EngingeSce", &EngineRepairObj::EngingeSce)
        .method("batterClip", &EngineRepairObj::batterClip)
        .method("Battery_Clip", &EngineRepairObj::Battery_Clip)
        .method("batt_Clip", &EngineRepairObj::batt_Clip)
        .method("FillingBtns", &EngineRepairObj::FillingBtns)
        .method("OilBWait", &EngineRepairObj::OilBWait)
        .method("WaterBWait", &EngineRepairObj::WaterBWait)
        .method("WiresrBWait", &EngineRepairObj::WiresrBWait)
        .needs(sceneObject("BatteryClip"))
        .needs(sceneChildren("PBatteryClip", 1, "button"))
        .needs(sceneChildren("PBatteryClip", 1, "animation"))
        .needs(sceneChildren("POilBottel", 1))
        .needs(sceneChildren("PWaterBottel", 1))
        .needs(sceneChildren("PBWires", 3))
        .needs(sceneObject("Cover"))
        .needs(sceneObject("ScrewSound", "audio"))
        .needs(sceneObject("PourSound", "audio"))
        .needs(sceneObject("ButtonsAssm"))
        .needs(sceneObject("ButtonsFilling"))
        .needs(sceneObject("OilBtn", "button"))
        .needs(sceneObject("WaterBtn", "button"))
        .needs(sceneObject("WiresBtn", "button"));
}

}  // namespace game
