/*
 * Registers the mirror tool and its station by name.
 */
#include "game/core/scene_needs.h"
#include "game/stations/repair/mirror/mirror_drag.h"
#include "game/stations/repair/mirror/mirror_obj.h"

namespace game {

void registerMirror(eng::Registry& r) {
    registerTool<MirrorDrag>(r, "MirrorDrag")
        .field("distance", &MirrorDrag::distance);

    // "Drager" needs a mirror for each child of "Cars", because mirrBreakClick() picks one by car
    // number.
    registerStation<MirrorObj>(r, "MirrorObj")
        .method("mirrBreakClick", &MirrorObj::mirrBreakClick)
        .needs(sceneObject("MirrBreak", "collider"))
        .needs(sceneChildren("Indicators", 1))
        .needs(sceneChildPerChildOf("Drager", "Cars"))
        .needs(scenePlaceholders("Drager", "collider"));
}

}  // namespace game
