#include "game/frontend/policy_link.h"

#include <nlohmann/json.hpp>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/monetisation/link_out.h"

namespace game {

std::string PolicyLink::url() const {
    const nlohmann::json& s = world().settings();
    auto it = s.find("privacyPolicyUrl");
    return it != s.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void PolicyLink::start() {
    if (url().empty()) gameObject()->setActive(false);
}

void PolicyLink::OpenFullPolicy() {
    if (std::string u = url(); !u.empty()) openLinkOut(world(), u);
}

}  // namespace game
