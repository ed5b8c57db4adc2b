/*
 * Ties the type names used in scene data to the core behaviour classes, with the fields each
 * exposes and the scene objects it needs. The needs only describe a scene for checking; the
 * behaviours still do their own lookups at run time.
 */
#include "game/core/register.h"

#include "engine/scene/registry.h"
#include "game/core/tool/item_drag.h"
#include "game/core/station/next_touch_hand.h"
#include "game/core/station/pulse.h"
#include "game/core/scene_needs.h"

namespace game {

void registerCore(eng::Registry& r) {
    r.add<ScaleBtnEffect>("ScaleBtnEffect");
    r.add<selectEffect>("selectEffect");
    r.add<ButtonEffect>("ButtonEffect");
    // NextBtn is listed because start() looks it up by that name.
    r.add<NextTouchHand>("NextTouchHand")
        .field("Hand", &NextTouchHand::Hand)
        .field("BoardHand", &NextTouchHand::BoardHand)
        .needs(sceneObject("NextBtn"));
    r.add<Drag>("Drag")
        .field("Sort", &Drag::Sort)
        .needs(sceneObject("Done"))
        .needs(sceneChildren("Particles", 3, "particles"))
        .needs(sceneObject("ClickSound", "audio"))
        .needs(sceneObject("ParSound", "audio"));
}

}  // namespace game
