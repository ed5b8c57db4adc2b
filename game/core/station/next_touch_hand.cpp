#include "game/core/station/next_touch_hand.h"

#include <cmath>

#include "engine/physics/box_collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/core/station/pulse_registry.h"

namespace game {
namespace {

// Like the board's hand: a little right of the middle, its fingertip just over the top edge.
constexpr float kRight = 0.05f;
constexpr float kAboveTop = 0.42f;
// The half height taken for a target that has neither a sprite nor a collider.
constexpr float kBareHalfHeight = 0.3f;

float halfHeight(eng::GameObject& o) {
    float h = 2 * kBareHalfHeight;
    if (const auto* s = o.get<eng::SpriteRenderer>()) h = s->size.y;
    else if (const auto* c = o.get<eng::BoxCollider>()) h = c->size.y;
    return h * std::abs(o.worldScale().y) / 2;
}

}  // namespace

void NextTouchHand::stepFrame(const eng::Time&) {
    if (!live() || !Hand) return;
    // A tool parked below the view keeps its pulse; the hand points only at what shows.
    const eng::Camera& view = world().camera();
    eng::GameObject* target = PulseRegistry::of(world()).first(
        [&](eng::GameObject& o) { return view.insideViewport(view.worldToScreen(o.position())); });
    const bool show = target && !(BoardHand && BoardHand->activeInTree()) && world().input().pressed() != target;
    if (show) standOver(target);
    if (Hand->activeSelf() != show) Hand->setActive(show);
}

void NextTouchHand::standOver(eng::GameObject* target) {
    eng::Vec3 p = target->position();
    gameObject()->setPosition({p.x + kRight, p.y + halfHeight(*target) + kAboveTop, gameObject()->position().z});
}

}  // namespace game
