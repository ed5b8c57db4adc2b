/*
 * Plays a scripted finger and clock against a World. Gestures pass world points to pushAt, which
 * remembers the point and queues a pointer event, and then run frames so the world can react;
 * timed ones get their frame count from framesFor. Frames go through step, which holds the world
 * still while paused but still calls afterFrame, so waits end even then. A release lands wherever
 * the last gesture left pointer_, so the order of calls matters.
 */
#include "engine/backend/headless/driver.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/physics/box_collider.h"

namespace eng {

HeadlessDriver::HeadlessDriver(World& world, float frameTime)
    : world_(world), dt_(frameTime), pause_(world.platform().audio, [&world](const std::string& l) { world.log(l); }) {}

void HeadlessDriver::frames(int n) {
    for (int i = 0; i < n && !quit(); ++i) step();
}

int HeadlessDriver::framesFor(double seconds) const {
    // The small slack keeps a whole number of frames (0.5 s at 1/60) from rounding up to
    // one more through float error.
    return std::max(0, int(std::ceil(seconds / double(dt_) - 1e-4)));
}

void HeadlessDriver::step() {
    if (!pause_.paused()) world_.frame(dt_);
    if (afterFrame) afterFrame();
}

void HeadlessDriver::wait(double seconds) { frames(framesFor(seconds)); }

bool HeadlessDriver::waitScene(std::string_view name, double timeout) {
    // The name is tested before the countdown, so a scene already loaded succeeds without running
    // a frame, even with a zero timeout.
    for (int left = framesFor(timeout); world_.sceneName() != name; --left) {
        if (left <= 0 || quit()) return false;
        step();
    }
    return true;
}

bool HeadlessDriver::inView(Vec3 p) const {
    const Camera& cam = world_.camera();
    return cam.insideViewport(cam.worldToScreen(p));
}

void HeadlessDriver::appEvent(AppEvent e) {
    pause_.handle(e);
    frames(1);
}

GameObject* HeadlessDriver::object(std::string_view nameOrPath) { return world_.tryFind(nameOrPath); }

void HeadlessDriver::pushAt(PointerEvent::Type type, Vec3 p) {
    pointer_ = p;
    world_.pushPointer({type, world_.camera().worldToScreen(p)});
}

void HeadlessDriver::press(Vec3 p) {
    pushAt(PointerEvent::Type::Down, p);
    frames(1);
}

void HeadlessDriver::move(Vec3 target, double over) {
    int steps = std::max(1, framesFor(over));
    // Kept apart because pushAt overwrites pointer_ on each step; with 4 steps f runs 0.25, 0.5,
    // 0.75, 1, ending on the target.
    Vec3 from = pointer_;
    for (int i = 1; i <= steps; ++i) {
        float f = float(i) / float(steps);
        pushAt(PointerEvent::Type::Move, from + (target - from) * f);
        frames(1);
    }
}

void HeadlessDriver::wiggle(double seconds) {
    // Tiny alternating steps keep the pointer moving without going anywhere.
    Vec3 base = pointer_;
    for (int i = std::max(1, framesFor(seconds)); i > 0 && !quit(); --i) {
        float d = std::exchange(wiggleOut_, !wiggleOut_) ? 0.01f : -0.01f;
        pushAt(PointerEvent::Type::Move, {base.x + d, base.y + d, 0});
        frames(1);
    }
    // Drops the last 0.01 offset so repeated wiggles do not drift; no event is sent for this.
    pointer_ = base;
}

void HeadlessDriver::release() {
    pushAt(PointerEvent::Type::Up, pointer_);
    frames(1);
}

Vec3 HeadlessDriver::centre(GameObject* o) {
    // Where a finger aims: the middle of what catches it, else the object's place.
    if (auto* c = o->get<BoxCollider>(); c && c->enabled()) {
        BoxCollider::Box b = c->worldBox();
        return {(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2, 0};
    }
    return o->position();
}

bool HeadlessDriver::tap(std::string_view nameOrPath) {
    GameObject* o = object(nameOrPath);
    if (!o) return false;
    // The object is not touched after this: the frame may destroy it, and release works from
    // pointer_.
    press(centre(o));
    release();
    return true;
}

void HeadlessDriver::escape() {
    world_.pushEscape();
    frames(1);
}

}  // namespace eng
