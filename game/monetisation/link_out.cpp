/*
 * Sends a link to the platform's opener, either at once or, when the setting asks for it, through
 * ParentalGate, which calls sendLinkOut itself after the right answer.
 */
#include "game/monetisation/link_out.h"

#include <nlohmann/json.hpp>

#include "engine/platform/url_opener.h"
#include "engine/scene/world.h"
#include "game/monetisation/parental_gate.h"

namespace game {

bool parentalGateOn(eng::World& world) {
    const nlohmann::json& s = world.settings();
    auto it = s.find("parentalGate");
    // A missing or non-boolean value counts as off; the type check also keeps get from throwing.
    return it != s.end() && it->is_boolean() && it->get<bool>();
}

void sendLinkOut(eng::World& world, const std::string& url) {
    eng::UrlOpener* opener = world.platform().urls;
    if (opener && opener->open(url)) world.traceEvent("url", {{"url", url}});
}

void openLinkOut(eng::World& world, const std::string& url) {
    if (!parentalGateOn(world)) return sendLinkOut(world, url);
    ParentalGate::ask(world, url);
}

}  // namespace game
