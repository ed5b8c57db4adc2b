/*
 * Each frame stepFrame builds the camera's rectangle, overlaps searches the object's tree for an
 * enabled sprite touching it, and the answer becomes the object's drawn flag.
 */
#include "engine/render/out_of_view.h"

#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/part_reader.h"
#include "engine/scene/world.h"

namespace eng {
namespace {

struct View {
    float minX, minY, maxX, maxY;
};

// Whether a picture of `o` or of anything shown under it overlaps the view.
bool overlaps(const GameObject& o, const View& v) {
    // Testing activeSelf is enough: the caller has checked the root's ancestors, and an inactive
    // parent ends its whole branch here.
    if (o.destroyed() || !o.activeSelf()) return false;
    if (const auto* s = o.get<SpriteRenderer>(); s && s->enabled()) {
        Vec3 p = o.position(), k = o.worldScale();
        float hw = std::abs(s->size.x * k.x) / 2, hh = std::abs(s->size.y * k.y) / 2;
        // Strict comparisons, so a picture that only touches the view's edge counts as outside.
        if (p.x + hw > v.minX && p.x - hw < v.maxX && p.y + hh > v.minY && p.y - hh < v.maxY) return true;
    }
    for (const GameObject* c : o.children())
        if (overlaps(*c, v)) return true;
    return false;
}

}  // namespace

void OutOfView::read(PartReader& in) {
    in.keys({"hidden"});
    hidden = in.get<bool>("hidden", true);
}

void OutOfView::stepFrame(const Time&) {
    GameObject& o = *gameObject();
    // Give the flag back before leaving, or the object would stay undrawn with nothing left to
    // reset it.
    if (destroyed() || o.destroyed()) return o.setDrawn(true);
    if (!hidden || !o.activeInTree()) return o.setDrawn(true);
    const Camera& cam = o.world().camera();
    const float halfW = cam.halfHeight * cam.aspect, halfH = cam.halfHeight;
    const View view{cam.position.x - halfW, cam.position.y - halfH, cam.position.x + halfW, cam.position.y + halfH};
    o.setDrawn(overlaps(o, view));
}

}  // namespace eng
