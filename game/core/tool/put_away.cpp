/*
 * Swaps a finished tool for a fading picture of its sprite. `putAway` notes place and alpha on the
 * component, then hides and parks the tool; each frame shortens the time left, and `draw` paints
 * the sprite at the noted place until none is left. `bringBack` restores the alpha and removes the
 * component.
 */
#include "game/core/tool/put_away.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/render/draw_context.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"

namespace game {

void PutAway::stepFrame(const eng::Time& t) {
    if (left_ > 0 && !destroyed()) left_ = t.deltaTime < left_ ? left_ - t.deltaTime : 0;
}

void PutAway::draw(eng::DrawContext& ctx) const {
    const auto* sprite = gameObject()->get<eng::SpriteRenderer>();
    if (left_ <= 0 || !sprite || sprite->art.empty()) return;
    eng::DrawItem d;
    d.art = sprite->art;
    d.center = {from_.x, from_.y};
    d.size = {std::abs(sprite->size.x * ctx.scale.x), std::abs(sprite->size.y * ctx.scale.y)};
    d.flipX = (ctx.scale.x < 0) != sprite->flipX;
    d.rotation = ctx.rotation;
    d.color = sprite->color;
    // Falls in a straight line from the noted alpha: 0.8 at rest with 0.15 s of 0.3 left gives
    // 0.4.
    d.color.a = restAlpha_ * left_ / kFadeTime;
    d.clip = sprite->clip;
    d.sortingOrder = sprite->sortingOrder;
    d.z = from_.z;
    ctx.add(std::move(d));
}

void putAway(eng::GameObject* tool, eng::Vec3 parking) {
    auto* away = tool->get<PutAway>();
    if (!away) away = tool->add<PutAway>();
    eng::SpriteRenderer& sprite = tool->sprite();
    // Place and alpha have to be read before hiding and parking overwrite them.
    away->from_ = tool->position();
    away->restAlpha_ = sprite.color.a;
    away->left_ = PutAway::kFadeTime;
    sprite.setAlpha(0);
    tool->setLocalPosition(parking);
}

void bringBack(eng::GameObject* tool) {
    auto* away = tool->get<PutAway>();
    if (!away) return;
    tool->sprite().setAlpha(away->restAlpha_);
    away->destroy();
}

}  // namespace game
