/*
 * Decides at start whether the link button stays: without an address it hides itself and recentres
 * the rest of the row.
 */
#include "game/frontend/policy_link.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/monetisation/link_out.h"

namespace game {

std::string PolicyLink::url() const {
    const nlohmann::json& s = world().settings();
    auto it = s.find("privacyPolicyUrl");
    // A setting that is not a string is treated like a missing one.
    return it != s.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void PolicyLink::start() {
    if (!url().empty()) return;
    gameObject()->setActive(false);
    centreRow();
}

void PolicyLink::centreRow() {
    // The row's ends, each button by its picture's width, in the panel's own units.
    float left = 0, right = 0;
    // The first button sets both ends; otherwise the initial 0 would count as part of the row.
    bool any = false;
    for (eng::GameObject* b : Row) {
        const auto* s = b->get<eng::SpriteRenderer>();
        float half = s ? s->size.x * std::abs(b->localScale().x) / 2 : 0, x = b->localPosition().x;
        left = any ? std::min(left, x - half) : x - half;
        right = any ? std::max(right, x + half) : x + half;
        any = true;
    }
    // Buttons 2 wide at x = 1 and 5 span 0 to 6, so the shift is -3 and they end at -2 and 2.
    const float shift = -(left + right) / 2;
    for (eng::GameObject* b : Row) b->setLocalPosition(b->localPosition() + eng::Vec3{shift, 0, 0});
}

void PolicyLink::OpenFullPolicy() {
    if (std::string u = url(); !u.empty()) openLinkOut(world(), u);
}

}  // namespace game
