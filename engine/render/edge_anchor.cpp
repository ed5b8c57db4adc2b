/*
 * Keeps a control at its distance from the screen's edge when the screen shows more world than the
 * scene's view. The first stepFrame calls measure, which stores the gaps between the control's box
 * and the view's four sides; every later frame reuses those gaps with the camera's current size to
 * compute a shift. The edges come from read, which also takes an optional rest position.
 */
#include "engine/render/edge_anchor.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/part_reader.h"
#include "engine/scene/world.h"

namespace eng {
namespace {

struct Box {
    // Inverted infinities mark the box as empty, and the first add replaces all four.
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    bool empty() const { return minX > maxX; }
    void add(float x0, float y0, float x1, float y1) {
        minX = std::min(minX, x0), minY = std::min(minY, y0), maxX = std::max(maxX, x1), maxY = std::max(maxY, y1);
    }
};

void addBoxes(GameObject& o, bool colliders, Box& box) {
    // Returning here leaves out the children too, whereas a disabled component below loses only
    // its own box.
    if (o.destroyed() || !o.activeSelf()) return;
    if (colliders) {
        if (auto* c = o.get<BoxCollider>(); c && c->enabled()) {
            BoxCollider::Box b = c->worldBox();
            box.add(b.min.x, b.min.y, b.max.x, b.max.y);
        }
    } else if (auto* s = o.get<SpriteRenderer>(); s && s->enabled()) {
        Vec3 p = o.position(), k = o.worldScale();
        // A negative scale mirrors the picture, so abs keeps the half sizes positive.
        float hw = std::abs(s->size.x * k.x) / 2, hh = std::abs(s->size.y * k.y) / 2;
        box.add(p.x - hw, p.y - hh, p.x + hw, p.y + hh);
    }
    for (GameObject* c : o.children()) addBoxes(*c, colliders, box);
}

// Moves a side nearer than the margin to its edge back to the margin; one beyond the edge
// (a control parked out of sight, whose rest nobody told) stays where it is.
float push(float margin, float gap) { return gap < 0 ? 0 : std::max(0.0f, margin - gap); }

}  // namespace

unsigned EdgeAnchor::edgesNamed(std::string_view name) {
    static constexpr std::pair<std::string_view, unsigned> kNames[] = {
        {"left", Left},          {"right", Right},          {"top", Top},
        {"bottom", Bottom},      {"topLeft", Top | Left},   {"topRight", Top | Right},
        {"bottomLeft", Bottom | Left}, {"bottomRight", Bottom | Right}};
    for (auto& [n, e] : kNames)
        if (n == name) return e;
    // No edge bits means an unknown name, which read reports as a failure.
    return 0;
}

void EdgeAnchor::read(PartReader& in) {
    in.keys({"edge", "rest"});
    edges = edgesNamed(in.get<std::string>("edge", ""));
    if (!edges)
        in.fail("anchor needs an \"edge\": left, right, top, bottom, topLeft, topRight, bottomLeft or bottomRight");
    if (in.has("rest"))
        if (auto xy = in.numbers("rest", {2}, rules::Coordinate, "[x, y]"))
            rest = Vec3{(*xy)[0], (*xy)[1], gameObject()->localPosition().z};
}

void EdgeAnchor::measure() {
    // Set before the early return below, so an object without any box is not searched again each
    // frame.
    measured_ = true;
    GameObject& o = *gameObject();
    Box box;
    addBoxes(o, true, box);
    // Sprites count only when the whole tree has no enabled collider.
    if (box.empty()) addBoxes(o, false, box);
    if (box.empty()) return;
    Vec3 at = o.position();
    // `rest` is in the parent's space, so it is brought into world space to compare with
    // position().
    Vec3 restAt = rest ? (o.parent() ? o.parent()->transformPoint(*rest) : *rest) : at;
    const Camera& cam = gameObject()->world().camera();
    const float halfW = cam.halfHeight * cam.aspect, halfH = cam.halfHeight;
    // Moves the measured box to where it will lie at rest, so a control caught while sliding in
    // still gets its resting gaps.
    const float dx = restAt.x - at.x, dy = restAt.y - at.y;
    gapLeft_ = box.minX + dx - (cam.position.x - halfW);
    gapRight_ = cam.position.x + halfW - (box.maxX + dx);
    gapBottom_ = box.minY + dy - (cam.position.y - halfH);
    gapTop_ = cam.position.y + halfH - (box.maxY + dy);
}

void EdgeAnchor::stepFrame(const Time&) {
    GameObject& o = *gameObject();
    if (destroyed() || o.destroyed()) return;
    if (!measured_) measure();
    const Camera& cam = gameObject()->world().camera();
    const Vec2 screen = cam.screenHalfExtents();
    // The extra world visible on each side: with the default view on a 1024x768 screen, moreX is 0
    // and moreY is about 4.27 - 3.2 = 1.07.
    const float moreX = screen.x - cam.halfHeight * cam.aspect, moreY = screen.y - cam.halfHeight;
    const float margin = cam.safeMargin();
    Vec3 shift;
    // Goes outward by the extra width, then back in by whatever the gap lacks of the margin.
    // Opposite edges would overwrite each other, but no name in kNames combines them.
    if (edges & Left) shift.x = -moreX + push(margin, gapLeft_);
    if (edges & Right) shift.x = moreX - push(margin, gapRight_);
    if (edges & Bottom) shift.y = -moreY + push(margin, gapBottom_);
    if (edges & Top) shift.y = moreY - push(margin, gapTop_);
    o.setScreenShift(shift);
}

}  // namespace eng
