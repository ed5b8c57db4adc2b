#include "engine/scene/world.h"

#include <cmath>

#include "engine/render/draw_context.h"

namespace eng {

// Every drawing component of the objects active in the hierarchy, depth first from the
// roots, in draw order.
DrawList World::drawList() const {
    DrawList list;
    list.background = background_;
    DrawContext ctx(materials_);
    const PressFeedback& press = input_.pressFeedback();
    // A pressed object's squash is drawn about its own position, with everything under it:
    // a world point p is drawn at p * k + shift (z, the drawing order, is left alone).
    auto visit = [&](auto& self, GameObject* o, float k, Vec2 shift) -> void {
        if (o->destroyed() || !o->activeSelf()) return;
        if (press.any()) {
            if (float own = press.squashOf(o); own != 1) {
                Vec3 p = o->position();
                shift = {shift.x + k * (1 - own) * p.x, shift.y + k * (1 - own) * p.y};
                k *= own;
            }
        }
        bool placed = false;
        for (auto& c : o->components()) {
            if (!(c->hooks_ & Component::Draws) || c->destroyed() || !c->enabled()) continue;
            if (!placed) {
                placed = true;
                Vec3 euler = o->localEulerAngles();
                Vec3 p = o->position(), s = o->worldScale();
                ctx.position = {p.x * k + shift.x, p.y * k + shift.y, p.z};
                ctx.scale = {s.x * k, s.y * k, s.z};
                ctx.squash = {std::abs(std::cos(euler.y * 3.14159265f / 180.f)),
                              std::abs(std::cos(euler.x * 3.14159265f / 180.f))};
                ctx.rotation = o->rotationZ();
            }
            c->draw(ctx);
        }
        for (GameObject* ch : o->children()) self(self, ch, k, shift);
    };
    for (GameObject* r : roots_) visit(visit, r, 1.0f, Vec2{0, 0});
    list.items = ctx.sorted();
    return list;
}

}  // namespace eng
