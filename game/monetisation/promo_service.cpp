/*
 * Builds the web addresses for cross-promotion and the store page from the world's settings, and
 * decides whether a fetch can be made.
 */
#include "game/monetisation/promo_service.h"

#include <nlohmann/json.hpp>

#include "engine/platform/reachability.h"
#include "engine/scene/world.h"

namespace game::promo {

std::string address(eng::World& world, std::string_view path) {
    std::string base = world.settings().value("crossPromotionBase", std::string());
    while (!base.empty() && base.back() == '/') base.pop_back();
    // Without a base the result is empty rather than a bare path, which is what canFetch tests
    // for.
    if (base.empty()) return {};
    return base + std::string(path);
}

std::string ownStorePage(eng::World& world) {
    const std::string host = world.settings().value("storeWebHost", std::string("play.google.com"));
    return "https://" + host + "/store/apps/details?id=" + world.platform().applicationId;
}

bool canFetch(eng::World& world) {
    // An empty path yields the base alone, so this checks just the setting.
    return !address(world, "").empty() && world.platform().http != nullptr &&
           eng::internetReachable(world.platform().internetOverride);
}

}  // namespace game::promo
