/*
 * Passes the call on to the station, or reports an error on the current world when the handle is
 * empty.
 */
#include "game/core/station/station_handle.h"

#include "engine/scene/world.h"
#include "game/core/station/station_controller.h"

namespace game {

void StationHandle::finish() const {
    if (station_) station_->finish();
    else eng::World::current().errorOnce("a tool finished a station it was not handed out by");
}

}  // namespace game
