/*
 * Adds the polishing station and its tool to a type registry, with the tool's WaxVal as a field.
 */
#include "game/core/scene_needs.h"
#include "polish/polish_drag.h"
#include "polish/polish_obj.h"

namespace game {

void registerPolish(eng::Registry& r) {
    registerTool<PolishDrag>(r, "PolishDrag")
        .field("WaxVal", &PolishDrag::WaxVal)
        .needs(sceneObject("Wax", "sprite"));
    registerStation<PolishObj>(r, "PolishObj");
}

}  // namespace game
