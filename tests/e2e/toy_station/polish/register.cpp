#include "engine/scene/registry.h"
#include "game/core/scene_needs.h"
#include "polish/polish_drag.h"
#include "polish/polish_obj.h"

namespace game {

void registerPolish(eng::Registry& r) {
    r.add<PolishDrag>("PolishDrag")
        .field("WaxVal", &PolishDrag::WaxVal)
        .method("OnEnableFalse", &PolishDrag::OnEnableFalse)
        .needs(sceneObject("TouchSound", "audio"))
        .needs(sceneObject("Wax", "sprite"));
    // After PolishDrag: the station also answers for what the tool it hands out looks up.
    registerStation<PolishObj>(r, "PolishObj");
}

}  // namespace game
