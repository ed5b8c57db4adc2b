/*
 * Registers the interior tools' behaviour and the station controller under their names, each with
 * its fields, its methods and the scene objects it depends on. Some objects appear in both lists,
 * because a tool's placement or soldering pass runs controller code that looks them up.
 */
#include "game/core/scene_needs.h"
#include "game/stations/repair/interior/interior_drag.h"
#include "game/stations/repair/interior/interior_repair_obj.h"

namespace game {

void registerInterior(eng::Registry& r) {
    registerTool<InteriorDrag>(r, "InteriorDrag")
        .field("Sort", &InteriorDrag::Sort)
        .field("distance", &InteriorDrag::distance)
        .field("SoldVal", &InteriorDrag::SoldVal)
        .method("OnEnableFalse2", &InteriorDrag::OnEnableFalse2)
        .needs(sceneObject("Controller"))
        .needs(sceneObject("SoldSound", "audio"))
        .needs(sceneChildren("Indicators", 2))
        .needs(sceneChildren("SoldGun", 1))
        .needs(sceneObject("PScreDiv", "button"))
        .needs(sceneObject("PNeedle", "button"))
        .needs(sceneObject("PTransistor", "sprite"))
        .needs(sceneObject("Transistor", "collider"))
        // What the controller's steps that a tool calls look up.
        .needs(sceneObject("Basket"))
        .needs(sceneObject("BrustTarns"))
        .needs(sceneObject("Needle", "sprite"));

    // OnBasketComp and ScreDivComp must be registered under exactly these names, as the station's
    // tweens call them by string. BasketInn and BurstTrans need no entry, since InteriorDrag calls
    // them directly. The fields count, interior and clipVal are given their values by
    // sceneStart(), whatever they held before.
    registerStation<InteriorRepairObj>(r, "InteriorRepairObj")
        .field("CleanSce", &InteriorRepairObj::CleanSce)
        .field("TapeRepair", &InteriorRepairObj::TapeRepair)
        .field("count", &InteriorRepairObj::count, false)
        .field("interior", &InteriorRepairObj::interior, false)
        .field("clipVal", &InteriorRepairObj::clipVal, false)
        .method("OnBasketComp", &InteriorRepairObj::OnBasketComp)
        .method("ScreDivComp", &InteriorRepairObj::ScreDivComp)
        .method("ScreDivClick", &InteriorRepairObj::ScreDivClick)
        .method("NeedleClick", &InteriorRepairObj::NeedleClick)
        .needs(sceneObject("Basket"))
        .needs(scenePlaceholders("TrashClean", "collider"))
        .needs(sceneObject("ScreDiv", "collider"))
        .needs(sceneObject("SoldGun", "collider"))
        .needs(sceneObject("BrustTarns"))
        .needs(sceneObject("Needle", "sprite"))
        .needs(sceneChildren("PNeedle", 1))
        .needs(sceneObject("PNeedle", "sprite"))
        .needs(sceneObject("SeatCracked", "sprite"))
        .needs(sceneObject("StichSound", "audio"))
        .needs(sceneObject("ScrewSound", "audio"));
    // needleCheck belongs to the class and not to one station object, so it is registered here and
    // not as a field.
    ClassState::add("InteriorRepairObj.needleCheck", &InteriorRepairObj::needleCheck);
}

}  // namespace game
