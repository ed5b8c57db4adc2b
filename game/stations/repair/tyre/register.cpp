/*
 * Registers the four classes of the tyre repair: the tools' behaviour, the heater's trigger, the
 * close-up's controller TyreRepairObj and the outer station RepairTyreObj. The outer station opens
 * the close-up, whose controller then hands out the tools.
 */
#include "game/core/scene_needs.h"
#include "game/stations/repair/tyre/heater_col.h"
#include "game/stations/repair/tyre/repair_tyre_obj.h"
#include "game/stations/repair/tyre/tyre_drag.h"
#include "game/stations/repair/tyre/tyre_repair_obj.h"

namespace game {

void registerTyre(eng::Registry& r) {
    registerTool<TyreDrag>(r, "TyreDrag")
        .field("Sort", &TyreDrag::Sort)
        .field("distance", &TyreDrag::distance)
        .field("Aval", &TyreDrag::Aval)
        .needs(sceneObject("SteamSound", "audio"))
        .needs(sceneChildren("Gun", 1))
        .needs(sceneObject("PPlaier", "button"))
        .needs(sceneChildren("PPlaier", 1))
        .needs(sceneObject("PRubberTool", "button"))
        .needs(sceneChildren("PRubberTool", 2))
        .needs(sceneObject("PTool1", "button"))
        .needs(sceneObject("TyreRepair"));  // shrunk away when the puncture is sealed

    // This is a plain behaviour and not a dragged tool, so it is added without registerTool. The
    // mark needs both components: the collider to set off the trigger contact and the sprite to be
    // faded. heaterCol itself does not look up "TyreRepair" or "Gun"; its own part ends with the
    // call to SealByFade().
    r.add<heaterCol>("heaterCol")
        .field("v", &heaterCol::v)
        .needs(sceneObject("", "trigger"))
        .needs(sceneObject("PPuncture", "collider"))
        .needs(sceneObject("PPuncture", "sprite"))
        .needs(sceneObject("TyreRepair"))
        .needs(sceneObject("Gun"));

    // The three click methods are registered so that they can be reached by name.
    registerStation<TyreRepairObj>(r, "TyreRepairObj")
        .field("PPlair", &TyreRepairObj::PPlair)
        .field("PrubberTool", &TyreRepairObj::PrubberTool)
        .field("Tool", &TyreRepairObj::Tool)
        .field("plaier", &TyreRepairObj::plaier, false)
        .method("PlaierClick", &TyreRepairObj::PlaierClick)
        .method("RubberToolClick", &TyreRepairObj::RubberToolClick)
        .method("ToolClick", &TyreRepairObj::ToolClick)
        .needs(sceneObject("Nail"))
        .needs(sceneObject("TyreNail"))  // the shown car's nail, seen outside the close-up
        .needs(sceneChildren("PRubberTool", 1, "animation"))  // the rubber strip pressed in
        .needs(sceneChildren("Tyre", 1))
        .needs(sceneObject("Gun"));

    // After TyreRepairObj: the station hands its tyre work to it.
    registerStation<RepairTyreObj>(r, "RepairTyreObj")
        .field("TyreRepair", &RepairTyreObj::TyreRepair);
}

}  // namespace game
