/*
 * Registers the paint station's behaviours by name, with the fields and methods that can be
 * reached by name and the scene objects their code looks up. A new lookup in one of these classes
 * needs a matching entry here.
 */
#include "game/core/scene_needs.h"
#include "game/core/state/class_state.h"
#include "game/stations/custom/paint/arrow_trig.h"
#include "game/stations/custom/paint/paint_drag.h"
#include "game/stations/custom/paint/paint_obj.h"
#include "game/stations/custom/paint/paint_trig.h"
#include "game/stations/custom/paint/tuch_check.h"

namespace game {

void registerPaint(eng::Registry& r) {
    // Seven gun children give indices 0 to 6, which takes in the spray at 5 and matches the seven
    // overlays the station asks for.
    registerTool<PaintDrag>(r, "PaintDrag")
        .field("colorsVal", &PaintDrag::colorsVal)
        .needs(sceneObject("Controller"))
        .needs(sceneObject("ShowerSound", "audio"))
        .needs(sceneChildren("PaintGun", 7))
        .needs(sceneEveryChild("CarBodyColors", "sprite"));
    // A static member belongs to no single gun, so it is registered as class state and not as a
    // field.
    ClassState::add("PaintDrag.PaintBool", &PaintDrag::PaintBool);

    r.add<TuchCheck>("TuchCheck").needs(sceneObject("ColorWheel")).needs(sceneObject("WheelSound", "audio"));

    r.add<ArrowTrig>("ArrowTrig")
        .needs(sceneObject("", "trigger"))
        .needs(sceneObject("Controller"))
        .needs(sceneObject("CarBodyColors"))
        .needs(sceneObject("PaintGun"));

    // Masks must carry the tag "depth": paintTrig ignores any other, so an untagged one would stay
    // in "Masked" and the colour could never deepen.
    r.add<paintTrig>("paintTrig")
        .needs(sceneObject("", "trigger"))
        .needs(sceneObject("Masked"))
        .needs(sceneObject("Dummy"))
        .needs(sceneEveryChild("Masked", "collider", "depth"));

    // After PaintDrag: the station also answers for what the gun looks up.
    registerStation<PaintObj>(r, "PaintObj")
        .field("Wheel_Scene", &PaintObj::Wheel_Scene)
        .field("canvas", &PaintObj::canvas)
        .field("ColorVal", &PaintObj::ColorVal)
        .method("OnArrowClick", &PaintObj::OnArrowClick)
        .needs(sceneObject("WheelText"))
        .needs(sceneChildren("CarBodyColors", 7, "sprite"))
        .needs(sceneObject("CarSound", "audio"));
}

}  // namespace game
