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
    auto visit = [&](auto& self, GameObject* o) -> void {
        if (o->destroyed() || !o->activeSelf()) return;
        bool placed = false;
        for (auto& c : o->components()) {
            if (!(c->hooks_ & Component::Draws) || c->destroyed() || !c->enabled()) continue;
            if (!placed) {
                placed = true;
                Vec3 euler = o->localEulerAngles();
                ctx.position = o->position();
                ctx.scale = o->worldScale();
                ctx.squash = {std::abs(std::cos(euler.y * 3.14159265f / 180.f)),
                              std::abs(std::cos(euler.x * 3.14159265f / 180.f))};
                ctx.rotation = o->rotationZ();
            }
            c->draw(ctx);
        }
        for (GameObject* ch : o->children()) self(self, ch);
    };
    for (GameObject* r : roots_) visit(visit, r);
    list.items = ctx.sorted();
    return list;
}

}  // namespace eng
