#include "game/frontend/home_button.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/render/edge_anchor.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/object_dump.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/core/state/scene_table.h"

namespace game {
namespace {

// Above every scene's furniture and close-ups, below the hint hand (49) and every dialog.
constexpr int kOrder = 48;
constexpr float kButtonSize = 0.8f, kRingSize = 1.1f;

eng::SpriteRenderer& picture(eng::GameObject* o, const char* art, float size, int order) {
    auto* s = o->add<eng::SpriteRenderer>();
    s->art = art;
    s->size = {size, size};
    s->sortingOrder = order;
    return *s;
}

}  // namespace

void installHomeButton(eng::World& world) {
    eng::GameObject* root = world.createObject(HomeCorner::kObjectName);
    root->keepAcrossLoads();
    root->addBehaviour("HomeCorner");
}

void HomeCorner::update() {
    if (button_ || world().sceneIndex() <= scenes::FirstSceneIndex) return;
    eng::World& w = world();
    button_ = w.createObject("HomeHold");
    button_->setLocalPosition(HomeHold::corner(w));
    picture(button_, "btn_home_hold.svg", kButtonSize, kOrder);
    button_->add<eng::BoxCollider>()->size = {kButtonSize, kButtonSize, 1};
    eng::SpriteRenderer& ring = picture(w.createObject("HomeRing", button_), "home_ring_1.svg", kRingSize, kOrder);
    ring.setEnabled(false);
    // The hold first, so that it has followed the view before the anchor shifts it.
    if (auto* hold = static_cast<HomeHold*>(button_->addBehaviour("HomeHold"))) hold->ring = &ring;
    auto* anchor = button_->add<eng::EdgeAnchor>();
    anchor->edges = eng::EdgeAnchor::Bottom | eng::EdgeAnchor::Right;
    anchor->stepFrame(w.time());  // in its corner from the first frame it is drawn
}

void HomeCorner::forgetDestroyed() {
    if (button_ && button_->destroyed()) button_ = nullptr;
}

eng::Vec3 HomeHold::corner(eng::World& world) {
    const eng::Camera& view = world.camera();
    return {view.position.x + view.halfHeight * view.aspect - kFromRight, view.position.y - view.halfHeight + kFromBottom, 0};
}

void HomeHold::stepFrame(const eng::Time& time) {
    if (!live() || !started()) return;
    gameObject()->setLocalPosition(corner(world()));
    eng::PointerRouter& input = world().input();
    // The back key goes home too, unless the scene has already answered it with a load.
    if (input.escapeDown() && !world().sceneRequested()) return goHome();
    if (!holding_) return;
    const auto* box = gameObject()->get<eng::BoxCollider>();
    if (input.pressed() != gameObject() || !box || !box->containsXY(input.pointerWorld())) {
        // The finger slid off: the ring empties.
        holding_ = false;
        held_ = 0;
    } else {
        held_ += time.unscaledDeltaTime;
    }
    showRing();
    if (held_ >= kHoldSeconds) goHome();
}

void HomeHold::onPointerDown() {
    holding_ = true;
    held_ = 0;
}

void HomeHold::onPointerUp() {
    holding_ = false;
    held_ = 0;
    showRing();
}

void HomeHold::showRing() {
    if (!ring) return;
    const int step = std::min(kRingSteps, int(held_ / kHoldSeconds * kRingSteps));
    ring->setEnabled(step > 0);
    if (step > 0) ring->art = "home_ring_" + std::to_string(step) + ".svg";
}

void HomeHold::goHome() {
    if (going_) return;
    going_ = true;
    loadScene(scenes::FirstSceneIndex);
}

void HomeHold::describe(eng::ObjectDump& d) const {
    eng::Behaviour::describe(d);
    // In hundredths, like the dump's other numbers read.
    if (holding_) d.set("hold", double(std::round(std::min(1.0f, held_ / kHoldSeconds) * 100) / 100));
}

}  // namespace game
