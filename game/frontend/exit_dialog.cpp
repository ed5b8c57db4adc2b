#include "game/frontend/exit_dialog.h"

#include <algorithm>
#include <cmath>

#include "engine/input/button.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace game {

namespace {
// The parked place's distance from the origin, over which the shade clears.
constexpr float kParkedX = 10;
}  // namespace

void ExitDialog::start() {
    exitcheck = true;
    if (Shade) shadeAlpha_ = Shade->sprite().color.a;
    followWithShade();
}

void ExitDialog::update() {
    if (world().input().escapeDown() && exitcheck) slideTo({0, 0, 0}, false);
    followWithShade();
}

void ExitDialog::followWithShade() {
    if (!Shade) return;
    float away = std::clamp(std::abs(gameObject()->position().x) / kParkedX, 0.0f, 1.0f);
    Shade->sprite().setAlpha(shadeAlpha_ * (1 - away));
}

void ExitDialog::BtnYes() { world().screen().quitRequested = true; }

void ExitDialog::BtnNo() { slideTo({kParkedX, 0, 0}, true); }

void ExitDialog::slideTo(eng::Vec3 worldPosition, bool menuButtonsEnabled) {
    moveTween(gameObject()).to(worldPosition).time(0.3f).ease(eng::Ease::EaseOutQuad);
    find("Play")->button().setEnabled(menuButtonsEnabled);
    find("privacybtn")->button().setEnabled(menuButtonsEnabled);
}

}  // namespace game
