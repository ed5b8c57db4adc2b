#include "game/monetisation/parental_gate.h"

#include <algorithm>

#include "engine/input/button.h"
#include "engine/physics/box_collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/monetisation/link_out.h"

namespace game {
namespace {

constexpr int kOrder = 1100;  // above the test ads, too
constexpr float kBarWidth = 3.2f, kBarHeight = 0.36f;
constexpr float kHoldSize = 1.4f, kCloseSize = 0.7f;

eng::GameObject* child(eng::World& w, const char* name, eng::GameObject* parent, eng::Vec3 at) {
    eng::GameObject* o = w.createObject(name, parent);
    o->setLocalPosition(at);
    return o;
}

eng::SpriteRenderer& sprite(eng::GameObject* o, const char* art, eng::Vec2 size, int order,
                            eng::Color color = {1, 1, 1, 1}) {
    auto* s = o->add<eng::SpriteRenderer>();
    s->art = art;
    s->size = size;
    s->color = color;
    s->sortingOrder = order;
    return *s;
}

}  // namespace

void ParentalGate::ask(eng::World& world, const std::string& url) {
    eng::GameObject* root = world.tryFind(kObjectName);
    ParentalGate* gate = root ? root->get<ParentalGate>() : nullptr;
    if (!gate) {
        root = world.createObject(kObjectName);
        root->keepAcrossLoads();
        gate = static_cast<ParentalGate*>(root->addBehaviour("ParentalGate"));
    }
    if (gate) gate->show(url);
}

void ParentalGate::wake() {
    eng::World& w = world();
    panel_ = child(w, "GatePanel", gameObject(), {});
    // The shade covers the whole view and catches every tap meant for the game behind.
    eng::GameObject* shade = child(w, "GateShade", panel_, {});
    sprite(shade, "white.svg", {40, 40}, kOrder, {0.05f, 0.05f, 0.12f, 0.75f});
    shade->add<eng::BoxCollider>()->size = {40, 40, 1};
    sprite(child(w, "GateCard", panel_, {}), "panel.svg", {6.4f, 4.2f}, kOrder + 1);
    auto* text = child(w, "GateText", panel_, {0, 1.1f, 0})->add<eng::TextLabel>();
    text->text = "For grown-ups\nHold the button for 3 seconds";
    text->height = 0.42f;
    text->sortingOrder = kOrder + 2;

    hold_ = child(w, "GateHold", panel_, {0, -0.35f, 0});
    sprite(hold_, "btn_ok.svg", {kHoldSize, kHoldSize}, kOrder + 2);
    hold_->add<eng::BoxCollider>()->size = {kHoldSize, kHoldSize, 1};
    sprite(child(w, "GateBar", panel_, {0, -1.45f, 0}), "bar_frame.svg", {kBarWidth, kBarHeight}, kOrder + 2);
    fill_ = child(w, "GateFill", panel_, {0, -1.45f, 0});
    sprite(fill_, "bar_fill.svg", {0, kBarHeight * 0.7f}, kOrder + 3);

    eng::GameObject* closeButton = child(w, "GateClose", panel_, {2.8f, 1.7f, 0});
    sprite(closeButton, "btn_no.svg", {kCloseSize, kCloseSize}, kOrder + 3);
    closeButton->add<eng::BoxCollider>()->size = {kCloseSize, kCloseSize, 1};
    auto* button = closeButton->add<eng::Button>();
    button->target = gameObject();
    button->method = "GateClose";

    panel_->setActive(false);
    w.input().catchBack(this, [this] {
        if (!shown()) return false;
        close("back");
        return true;
    });
}

void ParentalGate::whenDestroyed() { world().input().releaseBack(this); }

void ParentalGate::show(const std::string& url) {
    url_ = url;
    held_ = 0;
    drawProgress();
    panel_->setActive(true);
    log("grown-ups' check for a link out");
}

bool ParentalGate::shown() const { return panel_ && panel_->activeSelf(); }

bool ParentalGate::holding() const {
    // The finger went down on the button and is still on it.
    const eng::PointerRouter& in = world().input();
    if (!in.pointerDown() || in.pressed() != hold_) return false;
    return hold_->collider().containsXY(in.pointerWorld());
}

void ParentalGate::update() {
    const eng::Camera& cam = world().camera();
    gameObject()->setPosition({cam.position.x, cam.position.y, 0});
    if (!shown()) return;
    // The device's clock: the check works whatever the game's time scale.
    held_ = holding() ? held_ + time().unscaledDeltaTime : 0;
    drawProgress();
    if (held_ < kHoldSeconds) return;
    std::string url = std::move(url_);
    close("passed");
    sendLinkOut(world(), url);
}

void ParentalGate::drawProgress() {
    const float f = std::clamp(held_ / kHoldSeconds, 0.f, 1.f);
    fill_->sprite().size.x = kBarWidth * 0.96f * f;
    fill_->setLocalPosition({-kBarWidth * 0.48f * (1 - f), -1.45f, 0});
}

void ParentalGate::GateClose() { close("closed"); }

void ParentalGate::close(const char* how) {
    if (!shown()) return;
    panel_->setActive(false);
    url_.clear();
    held_ = 0;
    log(std::string("grown-ups' check ") + how);
}

}  // namespace game
