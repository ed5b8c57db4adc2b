/*
 * Carries integer preferences to and from the platform's store, asking the world for it on every
 * call.
 */
#include "game/core/state/prefs.h"

#include <string>
#include <nlohmann/json.hpp>

#include "engine/platform/prefs.h"
#include "engine/scene/world.h"

namespace game {

int Prefs::getInt(eng::World& world, std::string_view key) {
    eng::PrefStore* store = world.platform().prefs;
    return store ? store->getInt(key) : 0;
}

void Prefs::setInt(eng::World& world, std::string_view key, int value) {
    // Traced before the store is tried, so the event records the request, not a successful save.
    world.traceEvent("pref", {{"key", std::string(key)}, {"value", value}});
    if (eng::PrefStore* store = world.platform().prefs) store->setInt(key, value);
}

}  // namespace game
