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
    const TouchAnswers& answers = input_.touchAnswers();
    // A pressed object's squash, and a touch's answer, are drawn about the object's own
    // position, with everything under it: a world point p is drawn at p * k + shift, per
    // axis (z, the drawing order, is left alone).
    auto visit = [&](auto& self, GameObject* o, Vec2 k, Vec2 shift) -> void {
        if (o->destroyed() || !o->activeSelf() || !o->drawn()) return;
        if (press.any() || answers.any()) {
            float own = press.squashOf(o);
            TouchAnswers::Drawn answer = answers.drawnAt(o);
            if (own != 1 || !answer.still()) {
                Vec3 p = o->position();
                Vec2 by{own * answer.scale.x, own * answer.scale.y};
                shift = {shift.x + k.x * ((1 - by.x) * p.x + answer.shift.x), shift.y + k.y * ((1 - by.y) * p.y + answer.shift.y)};
                k = {k.x * by.x, k.y * by.y};
            }
        }
        bool placed = false;
        for (auto& c : o->components()) {
            if (!(c->hooks_ & Component::Draws) || c->destroyed() || !c->enabled()) continue;
            if (!placed) {
                placed = true;
                Vec3 euler = o->localEulerAngles();
                Vec3 p = o->position(), s = o->worldScale();
                ctx.position = {p.x * k.x + shift.x, p.y * k.y + shift.y, p.z};
                ctx.scale = {s.x * k.x, s.y * k.y, s.z};
                ctx.squash = {std::abs(std::cos(euler.y * 3.14159265f / 180.f)),
                              std::abs(std::cos(euler.x * 3.14159265f / 180.f))};
                ctx.rotation = o->rotationZ();
            }
            c->draw(ctx);
        }
        for (GameObject* ch : o->children()) self(self, ch, k, shift);
    };
    for (GameObject* r : roots_) visit(visit, r, Vec2{1, 1}, Vec2{0, 0});
    list.items = ctx.sorted();
    return list;
}

}  // namespace eng
