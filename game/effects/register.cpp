#include "game/effects/register.h"

#include "engine/scene/registry.h"
#include "game/core/scene_needs.h"
#include "game/effects/bg_sound_controller.h"
#include "game/effects/invoke_after.h"

namespace game {

void registerEffects(eng::Registry& r) {
    r.add<BgSoundController>("BgSoundController").needs(sceneObject("", "audio"));
    r.add<InvokeAfter>("InvokeAfter")
        .field("target", &InvokeAfter::target)
        .field("method", &InvokeAfter::method)
        .field("delay", &InvokeAfter::delay);
}

}  // namespace game
