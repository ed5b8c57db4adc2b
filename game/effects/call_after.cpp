/*
 * Counts frame time up to `delay`, then calls the named method once and stays idle. `check` looks
 * for the same name among the registered methods of the target's behaviours and reports a missing
 * target or method.
 */
#include "game/effects/call_after.h"

#include "engine/core/time.h"
#include "engine/scene/check_context.h"
#include "engine/scene/registry.h"
#include "engine/scene/world.h"

namespace game {

void CallAfter::update() {
    if (done_) return;
    elapsed_ += time().deltaTime;
    if (elapsed_ < delay) return;
    // Set before the call, so the count is already closed while the method runs.
    done_ = true;
    world().callMethod(target, method);
}

void CallAfter::check(eng::CheckContext& ctx) const {
    if (!target) return ctx.fail(*gameObject(), "CallAfter: \"target\" is not set");
    bool found = false;
    eng::forEachBehaviour(*target, [&](eng::Behaviour& b) {
        const eng::TypeInfo* info = eng::Registry::global().find(b.typeName());
        found = found || (info && info->method(method));
    });
    if (!found) ctx.fail(*gameObject(), "CallAfter: method \"" + method + "\" is on no behaviour of " + target->path());
}

}  // namespace game
