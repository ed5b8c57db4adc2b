/*
 * Switches a component off or ends it and tells the owner's World; one without an owner has no
 * World to tell.
 */
#include "engine/scene/component.h"

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace eng {

void Component::destroy() {
    if (destroyed_) return;
    // Set before the hook, so a destroy() called from onDestroyed returns at once.
    destroyed_ = true;
    onDestroyed();
    if (owner_) owner_->world().componentDestroyed(this);
}

void Component::setEnabled(bool on) {
    if (on != enabled_ && owner_) owner_->world().livenessChanged();
    enabled_ = on;
}

bool Component::live() const {
    return !destroyed_ && enabled_ && owner_ && !owner_->destroyed() && owner_->activeInTree();
}

}  // namespace eng
