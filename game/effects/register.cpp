#include "game/effects/register.h"

#include "engine/scene/registry.h"
#include "game/core/scene_needs.h"
#include "game/effects/bg_sound_controller.h"
#include "game/effects/call_after.h"

namespace game {

void registerEffects(eng::Registry& r) {
    r.add<BgSoundController>("BgSoundController").needs(sceneObject("", "audio"));
    r.add<CallAfter>("CallAfter")
        .field("target", &CallAfter::target)
        .field("method", &CallAfter::method)
        .field("delay", &CallAfter::delay);
}

}  // namespace game
