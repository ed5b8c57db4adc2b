/*
 * Moves backgrounds in two ways. The wrapping scrollers work out their shift afresh from the
 * running time, so uneven frames add up to no drift, while ScrollScript adds a small move each
 * frame. The texture scroller writes to the material itself, so it saves the offset before the
 * first change.
 */
#include "game/effects/background_scrollers.h"

#include <cmath>
#include <cstdio>

#include "engine/core/time.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace game {
namespace {

// t wrapped into [0, length); a length of 0 (or less) wraps to 0, not to NaN, so a
// scroller without a tile size stays where it started.
float wrap(double t, float length) {
    if (!(length > 0) || !std::isfinite(t)) return 0;
    // Rounding down keeps negative input in range too: t = -0.25 with length 1 gives 0.75, so
    // scrolling backwards also wraps.
    return float(t - std::floor(t / length) * length);
}

}  // namespace

void bgScrollling::start() {
    material_ = &world().material(gameObject()->sprite().material);
    savedOffset = material_->textureOffset;
    for (const char* name : {"collision", "partical1"}) {
        eng::ParticleSystem& p = find(name)->particles();
        p.sortingOrder = 50;
        p.play();
    }
}

void bgScrollling::update() {
    float x = wrap(time().time * speed, 1);
    char line[48];
    std::snprintf(line, sizeof line, "X1 :%g", x);
    log(line);
    material_->textureOffset = {x, 0};
}

void bgScrollling::whenDisabled() {
    // Null when the behaviour is disabled before `start` has run.
    if (material_) material_->textureOffset = savedOffset;
}

void Done_BGScroller::start() { startPosition = gameObject()->position(); }

void Done_BGScroller::update() {
    float d = wrap(time().time * scrollSpeed, tileSizeZ);
    // At 4 units a second with a tile of 10, 12 s give 48, wrapped to 8 units left of the start.
    gameObject()->setPosition(startPosition + eng::Vec3{-1, 0, 0} * d);
}

void ScrollScript::update() {
    float dt = time().deltaTime;
    gameObject()->translate({speed.x * direction.x * dt, speed.y * direction.y * dt, 0});
}

}  // namespace game
