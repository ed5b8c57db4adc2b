#include "game/core/register.h"

#include "engine/scene/registry.h"
#include "game/core/item_drag.h"
#include "game/core/pulse.h"

namespace game {

void registerCore(eng::Registry& r) {
    r.add<ScaleBtnEffect>("ScaleBtnEffect");
    r.add<selectEffect>("selectEffect");
    r.add<ButtonEffect>("ButtonEffect");
    r.add<Drag>("Drag")
        .field("Sort", &Drag::Sort)
        .needs({.object = "Done"})
        .needs({.object = "Particles", .children = 3, .childrenHave = "particles"})
        .needs({.object = "ClickSound", .has = "audio"})
        .needs({.object = "ParSound", .has = "audio"});
}

}  // namespace game
