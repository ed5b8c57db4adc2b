#include "game/effects/call_after.h"

#include "engine/core/time.h"
#include "engine/scene/world.h"

namespace game {

void CallAfter::update() {
    if (done_) return;
    elapsed_ += time().deltaTime;
    if (elapsed_ < delay) return;
    done_ = true;
    world().callMethod(target, method);
}

}  // namespace game
