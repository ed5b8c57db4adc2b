/*
 * Fades a sprite in or out by a rate per second, on an alpha the caller keeps between steps.
 */
#include "game/core/tool/contact_fade.h"

#include "engine/core/time.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"

namespace game {

bool ContactFade::worksOn(const eng::GameObject& o) const { return tag.empty() ? o.name() == name : o.compareTag(tag); }

bool ContactFade::step(float& alpha, eng::SpriteRenderer& sprite, const eng::Time& time) const {
    // The end is tested before the step, so alpha can pass it: at rate 2 and a 0.1 s step, 0.9
    // becomes 1.1, and the next call returns true.
    const bool done = rate > 0 ? !(alpha < 1) : !(alpha > 0);
    if (done) return true;
    alpha += rate * (clock == Clock::PhysicsStep ? time.physicsStep : time.deltaTime);
    if (whitens) sprite.setColor({1, 1, 1, alpha});
    else sprite.setAlpha(alpha);
    return false;
}

}  // namespace game
