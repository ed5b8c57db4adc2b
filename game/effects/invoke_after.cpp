/*
 * Adds up frame time and, once `delay` is reached, sends the message `method` to `target` a single
 * time.
 */
#include "game/effects/invoke_after.h"

#include "engine/core/time.h"
#include "engine/scene/world.h"

namespace game {

void InvokeAfter::update() {
    if (done_) return;
    elapsed_ += time().deltaTime;
    if (elapsed_ < delay) return;
    done_ = true;
    world().sendMessage(target, method);
}

}  // namespace game
