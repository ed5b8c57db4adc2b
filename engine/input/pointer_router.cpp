/*
 * Turns a frame's pointer events into calls on one pressed object. dispatch offers the back key to
 * its catchers, then plays the events in order, then gives at most one drag step. press finds the
 * object through hit and keeps it in pressed_; release clears it and calls the button's method if
 * the tap still counts. Objects that go away must be passed to forget, since pressed_ is a plain
 * pointer.
 */
#include "engine/input/pointer_router.h"
#include "engine/scene/lookup_audit.h"

#include "engine/input/button.h"
#include "engine/physics/box_collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/world.h"

namespace eng {
namespace {

// An object with neither sprite nor label ranks as 0, so a bare collider loses to pictures with a
// higher order.
int sortingOrderOf(const GameObject* o) {
    if (auto* s = o->get<SpriteRenderer>()) return s->sortingOrder;
    if (auto* t = o->get<TextLabel>()) return t->sortingOrder;
    return 0;
}

}  // namespace

void PointerRouter::setAxis(std::string_view name, float value) {
    auto it = axes_.find(name);
    if (it == axes_.end()) it = axes_.emplace(std::string(name), AxisValue{}).first;
    // The frame number makes values expire by themselves: one set in frame 10 reads as 0 from
    // frame 11 on.
    it->second = {value, world_.time().frameCount};
}

float PointerRouter::axis(std::string_view name) const {
    auto it = axes_.find(name);
    return it != axes_.end() && it->second.frame == world_.time().frameCount ? it->second.value : 0;
}

Vec3 PointerRouter::pointerWorld() const { return world_.camera().screenToWorld(screen_); }

BoxCollider* PointerRouter::hit(Vec3 p) const {
    std::vector<BoxCollider*>& all = boxes_;
    world_.physics().liveBoxes(all);
    BoxCollider* best = nullptr;
    int bestOrder = 0;
    float bestZ = 0;
    for (BoxCollider* c : all) {
        if (!c->containsXY(p)) continue;
        // Order decides before depth: order 5 at z 3 beats order 4 at z 0, and only equal orders
        // compare z.
        int order = sortingOrderOf(c->gameObject());
        float z = c->gameObject()->position().z;
        // Later in the hierarchy wins a tie: it is drawn on top.
        if (!best || order > bestOrder || (order == bestOrder && z <= bestZ)) {
            best = c; bestOrder = order; bestZ = z;
        }
    }
    return best;
}

template <class Hook> void PointerRouter::deliver(GameObject* o, Hook hook) {
    forEachBehaviour(*o, [&](Behaviour& b) {
        // Asked right before each call, since an earlier hook in this loop may have switched this
        // behaviour off.
        if (!b.live()) return;
        LookupAudit::Scope scope(b);
        hook(b);
    });
}

void PointerRouter::press() {
    down_ = true;
    pressedThisFrame_ = true;
    // Cleared before the early returns, so a press on a bar or on nothing leaves no old object for
    // release or the drag step.
    pressed_ = nullptr;
    buttonArmed_ = false;
    if (!world_.camera().insideViewport(screen_)) return;  // a tap in a letterbox bar hits nothing
    BoxCollider* c = hit(pointerWorld());
    if (!c) {
        answers_.pressed(world_, pointerWorld(), nullptr);
        return;
    }
    GameObject* o = pressed_ = c->gameObject();
    auto* b = o->get<Button>();
    buttonArmed_ = b && b->enabled();
    bool listens = false;
    // Gathered before the hooks run, because they can change which behaviours are live.
    forEachBehaviour(*o, [&](Behaviour& x) { listens = listens || x.live(); });
    // Compared again after the hooks: a higher count means the press already made a sound, and
    // feedback_ then adds none.
    const std::uint64_t soundsBefore = world_.soundsStarted();
    deliver(o, [](Behaviour& b) { b.onPointerDown(); });
    if (o->destroyed()) return;
    if (buttonArmed_ || (!b && listens)) feedback_.pressed(world_, o, world_.soundsStarted() != soundsBefore);
    else answers_.pressed(world_, pointerWorld(), o);
}

void PointerRouter::release() {
    down_ = false;
    // Emptied first, so pressed() is already null while onPointerUp and the button's method run.
    GameObject* o = pressed_;
    pressed_ = nullptr;
    if (!o || o->destroyed()) return;
    deliver(o, [](Behaviour& b) { b.onPointerUp(); });
    auto* b = o->get<Button>();
    // The button must have been enabled at the press and still be enabled after onPointerUp, with
    // the pointer back over its collider.
    if (buttonArmed_ && b && b->enabled() && o->activeInTree() && world_.camera().insideViewport(screen_)) {
        auto* c = o->get<BoxCollider>();
        if (c && c->enabled() && c->containsXY(pointerWorld()) && !b->method.empty()) {
            if (b->target) world_.callMethod(b->target, b->method, b->arg);
            else world_.errorOnce(o->path() + ": the button's target is gone; " + b->method + " not called");
        }
    }
    buttonArmed_ = false;
}

void PointerRouter::catchBack(const void* owner, std::function<bool()> take) {
    // An owner has at most one catcher; registering again makes it the newest, which is asked
    // first.
    releaseBack(owner);
    backCatchers_.emplace_back(owner, std::move(take));
}

void PointerRouter::releaseBack(const void* owner) {
    std::erase_if(backCatchers_, [owner](auto& c) { return c.first == owner; });
}

void PointerRouter::dispatch(const std::vector<PointerEvent>& events, bool escape) {
    escape_ = escape;
    for (auto it = backCatchers_.rbegin(); escape_ && it != backCatchers_.rend(); ++it) {
        // A copy: taking the key may release the catcher.
        auto take = it->second;
        if (take()) escape_ = false;
    }
    pressedThisFrame_ = false;
    bool releasedThisFrame = false;
    for (const PointerEvent& e : events) {
        // Set for each event in turn, so a press or release acts at its own place and not at the
        // frame's last one.
        screen_ = e.screen;
        if (e.type == PointerEvent::Type::Down && !down_) press();
        else if (e.type == PointerEvent::Type::Up && down_) { release(); releasedThisFrame = true; }
    }
    // Runs once a frame however many moves came, even none, but not in a frame with a press or
    // release.
    if (down_ && !pressedThisFrame_ && !releasedThisFrame && pressed_ && !pressed_->destroyed())
        deliver(pressed_, [](Behaviour& b) { b.onPointerDrag(); });
}

void PointerRouter::forget(const GameObject* o) {
    if (pressed_ == o) pressed_ = nullptr;
    feedback_.forget(o);
    answers_.forget(o);
}

}  // namespace eng
