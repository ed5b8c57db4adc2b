#include "game/register_types.h"

#include "engine/input/touch_pad.h"
#include "engine/scene/registry.h"
#include "game/core/register.h"
#include "game/effects/register.h"
#include "game/frontend/register.h"
#include "game/monetisation/register.h"
#include "game/stations/register.h"

namespace game {

void registerGameTypes(eng::Registry& r) {
    // Once per process: class-wide fields remember their first values when registered.
    static bool done = false;
    if (done) return;
    done = true;
    eng::registerTouchPad(r);
    registerCore(r);
    registerEffects(r);
    registerFrontend(r);
    registerMonetisation(r);
    registerStations(r);
}

}  // namespace game
