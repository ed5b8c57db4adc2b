#include "game/monetisation/sandbox_ad_layer.h"

#include <nlohmann/json.hpp>

#include "engine/input/button.h"
#include "engine/physics/box_collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace game {
namespace {

constexpr float kBannerHeight = 0.8f;
constexpr float kCloseSize = 0.8f;
constexpr int kOrder = 1000;  // above everything a scene draws

eng::SpriteRenderer& addSprite(eng::GameObject* o, const char* art, eng::Color color, int order) {
    auto* s = o->add<eng::SpriteRenderer>();
    s->art = art;
    s->color = color;
    s->sortingOrder = order;
    return *s;
}

eng::TextLabel& addText(eng::GameObject* o, const char* text, float height, int order) {
    auto* t = o->add<eng::TextLabel>();
    t->text = text;
    t->height = height;
    t->sortingOrder = order;
    return *t;
}

}  // namespace

void SandboxAdLayer::wake() {
    eng::World& w = world();
    banner_ = w.createObject("AdBanner", gameObject());
    addSprite(banner_, "white.svg", {0.2f, 0.25f, 0.35f, 0.95f}, kOrder);
    addText(w.createObject("AdBannerText", banner_), "Test Ad · Banner", 0.4f, kOrder + 1);

    fullScreen_ = w.createObject("AdFullScreen", gameObject());
    addSprite(fullScreen_, "white.svg", {0.1f, 0.12f, 0.2f, 0.95f}, kOrder + 2);
    fullScreen_->add<eng::BoxCollider>();
    label_ = w.createObject("AdLabel", fullScreen_);
    addText(label_, "", 0.6f, kOrder + 3);
    close_ = w.createObject("AdClose", fullScreen_);
    addSprite(close_, "btn_no.svg", {}, kOrder + 4).size = {kCloseSize, kCloseSize};
    close_->add<eng::BoxCollider>()->size = {kCloseSize, kCloseSize, 1};
    auto* button = close_->add<eng::Button>();
    button->target = gameObject();
    button->method = "CloseAd";

    banner_->setActive(false);
    fullScreen_->setActive(false);
    layout();
    // Back closes a full-screen ad as its close button does, and the scene behind never
    // hears that key.
    w.input().catchBack(this, [this] {
        if (!fullScreenShown() || !close_->activeInTree()) return false;
        close("back");
        return true;
    });
}

void SandboxAdLayer::whenDestroyed() { world().input().releaseBack(this); }

// The overlay follows the view, which every scene sets up its own way, and the screen's
// shape: the banner as wide as the view at the screen's top, the full-screen ad over the
// whole screen with its close control in the top right corner.
void SandboxAdLayer::layout() {
    const eng::Camera& cam = world().camera();
    const eng::Vec2 screen = cam.screenHalfExtents();
    const float viewHalfW = cam.halfHeight * cam.aspect;
    gameObject()->setPosition({cam.position.x, cam.position.y, 0});
    banner_->setLocalPosition({0, screen.y - kBannerHeight / 2, 0});
    banner_->sprite().size = {2 * viewHalfW, kBannerHeight};
    fullScreen_->sprite().size = {2 * screen.x, 2 * screen.y};
    fullScreen_->collider().size = {2 * screen.x, 2 * screen.y, 1};
    close_->setLocalPosition({screen.x - kCloseSize, screen.y - kCloseSize, 0});
}

void SandboxAdLayer::update() {
    layout();
    if (!fullScreenShown()) return;
    // Ads run on the clock of the device, not on the game's time scale.
    remaining_ -= time().unscaledDeltaTime;
    if (remaining_ <= 0) close("timeout");
}

void SandboxAdLayer::showBanner(bool shown) {
    layout();
    banner_->setActive(shown);
}

void SandboxAdLayer::showFullScreen(const std::string& label, float seconds) {
    layout();
    label_->text().text = label;
    remaining_ = seconds;
    fullScreen_->setActive(true);
}

void SandboxAdLayer::CloseAd() { close("button"); }

void SandboxAdLayer::close(const char* how) {
    if (!fullScreenShown()) return;
    fullScreen_->setActive(false);
    world().traceEvent("ad", {{"call", "sandbox.closed"}, {"args", nlohmann::json::array({label_->text().text, how})}});
}

bool SandboxAdLayer::bannerShown() const { return banner_->activeSelf(); }
bool SandboxAdLayer::fullScreenShown() const { return fullScreen_->activeSelf(); }

}  // namespace game
