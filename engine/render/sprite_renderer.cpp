/*
 * Turns sprites and text labels into draw items, and reads their values from a scene file. Each
 * draw() copies the component's fields into one DrawItem and combines them with the place and
 * scale the context gives; anything that would show nothing adds no item. The describe() methods
 * share the dump's "order" key, so what an object reports depends on which of its components is
 * asked first.
 */
#include "engine/render/sprite_renderer.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/render/draw_context.h"
#include "engine/scene/check_context.h"
#include "engine/scene/game_object.h"
#include "engine/scene/part_reader.h"
#include "engine/scene/object_dump.h"

namespace eng {
namespace {
// Four decimals hide the noise of widening a float: 0.3f becomes 0.30000001 as a double and is
// written as 0.3.
double rounded(double v) { return std::round(v * 10000.0) / 10000.0; }
}  // namespace

void SpriteRenderer::draw(DrawContext& ctx) const {
    if ((art.empty() && !picture) || color.a <= 0) return;
    DrawItem d;
    d.art = art;
    d.picture = picture;
    d.center = {ctx.position.x, ctx.position.y};
    // Sizes stay positive, since mirroring travels in flipX: a width of 2 at scale -1.5 is drawn 3
    // wide.
    d.size = {std::abs(size.x * ctx.scale.x) * ctx.squash.x, std::abs(size.y * ctx.scale.y) * ctx.squash.y};
    // A negative scale and the sprite's own flip cancel out, so the picture is mirrored only when
    // exactly one of them applies.
    d.flipX = (ctx.scale.x < 0) != flipX;
    d.rotation = ctx.rotation;
    d.color = color;
    d.clip = clip;
    if (!material.empty()) d.scrollX = ctx.textureOffsetX(material);
    d.sortingOrder = sortingOrder;
    d.z = ctx.position.z;
    d.beyondView = beyondView;
    ctx.add(std::move(d));
}

// The first sprite of an object gives its alpha and sorting order.
void SpriteRenderer::describe(ObjectDump& d) const {
    if (d.has("alpha")) return;
    d.set("alpha", rounded(color.a));
    d.set("order", sortingOrder);
}

void SpriteRenderer::check(CheckContext& ctx) const {
    ctx.checkArt(*gameObject(), art);
}

void TextLabel::draw(DrawContext& ctx) const {
    if (text.empty() || color.a <= 0) return;
    DrawItem d;
    d.kind = DrawItem::Kind::Text;
    d.text = text;
    d.center = {ctx.position.x, ctx.position.y};
    // Only the height is set; the width is left at 0, as a label has no width of its own.
    d.size = {0, height * std::abs(ctx.scale.y)};
    d.color = color;
    d.sortingOrder = sortingOrder;
    d.z = ctx.position.z;
    ctx.add(std::move(d));
}

// A sprite's order comes first where an object has both.
void TextLabel::describe(ObjectDump& d) const {
    if (!d.has("order")) d.set("order", sortingOrder);
}

void SpriteRenderer::read(PartReader& in) {
    in.keys({"art", "size", "color", "order", "clip", "flipX", "enabled", "material", "beyondView"});
    art = in.art(in.get<std::string>("art", ""));
    // The size is read as a three-part vector, and its z is dropped.
    Vec3 s = in.vec("size", {1, 1, 0}, rules::Coordinate);
    size = {s.x, s.y};
    color = in.color();
    sortingOrder = in.whole("order", 0, rules::SortingOrder);
    flipX = in.get<bool>("flipX", false);
    material = in.get<std::string>("material", "");
    beyondView = in.get<bool>("beyondView", false);
    setEnabled(in.get<bool>("enabled", true));
    // Without four accepted numbers the clip keeps the value it had.
    if (in.has("clip"))
        if (auto c = in.numbers("clip", {4}, rules::Fraction, "[x, y, w, h]")) clip = {(*c)[0], (*c)[1], (*c)[2], (*c)[3]};
}

void TextLabel::read(PartReader& in) {
    in.keys({"text", "height", "color", "order"});
    text = in.get<std::string>("text", "");
    height = in.real("height", 0.4f, rules::TextHeight);
    color = in.color();
    sortingOrder = in.whole("order", 0, rules::SortingOrder);
}

}  // namespace eng
