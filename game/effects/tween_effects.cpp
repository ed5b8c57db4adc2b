/*
 * Starts tweens on the object, its parent or its children and leaves the motion to the tween
 * system; the classes keep no state of their own. Where a speed is given, the length of a lap
 * follows from distance and speed, while the two sine-eased arrows fix the time instead.
 */
#include "game/effects/tween_effects.h"

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace game {
namespace {

using eng::Ease;
using eng::LoopType;

// The arm an effect swings; one clear error (and no swing) for an object without one.
eng::GameObject* arm(eng::Behaviour& b) {
    eng::GameObject* o = b.gameObject();
    if (o->parent()) return o->parent();
    o->world().errorOnce(o->path() + ": " + std::string(b.typeName()) + " needs a parent to swing");
    return nullptr;
}

}  // namespace

void brushMov::start() {
    // Without a parent only the swing is left out; the spin below still starts.
    if (eng::GameObject* a = arm(*this)) rotateTween(a).z(-140).speed(60).ease(Ease::Linear).loop(LoopType::PingPong);
    rotateTween(gameObject()).z(2080).speed(180).ease(Ease::Linear).loop(LoopType::Loop);
}

void spoungemo::start() {
    if (eng::GameObject* a = arm(*this)) rotateTween(a).z(60).speed(60).ease(Ease::Linear).loop(LoopType::PingPong);
    rotateTween(gameObject()).z(2080).speed(180).ease(Ease::Linear).loop(LoopType::Loop);
}

void tyreMove::start() {
    // No loop is set, so the wheels stop after 908 / 450, about 2 s.
    for (int wheel : {0, 1}) rotateTween(gameObject()->child(wheel)).z(-908).speed(450).ease(Ease::Linear);
}

void HandMove::start() {
    float y = gameObject()->localPosition().y;
    // Start value and tween are both local, so a moving parent carries the bobbing along. 0.1 at
    // 0.15 a second takes about 0.67 s each way.
    moveTween(gameObject()).y(y - 0.1f).speed(0.15f).local().ease(Ease::Linear).loop(LoopType::PingPong);
}

void HandRight::start() {
    float x = gameObject()->localPosition().x;
    moveTween(gameObject()).x(x - 0.1f).speed(0.15f).local().ease(Ease::Linear).loop(LoopType::PingPong);
}

void LoopRotate::start() {
    // 1080 is a whole number of turns, so a new lap begins in the pose the last one ended in; one
    // takes 1080 / 45 = 24 s.
    rotateTween(gameObject()).z(-1080).speed(45).ease(Ease::Linear).loop(LoopType::Loop);
}

void Rotation::start() {
    gameObject()->rotate({0, 0, 5});
    rotateTween(gameObject()).z(-15000).speed(20).ease(Ease::Linear);
}

void ArrowEffect::start() {
    scaleTween(gameObject()).x(0.98f).speed(0.1f).ease(Ease::Linear).loop(LoopType::PingPong);
}

void DownArrowEffect::start() {
    eng::Vec3 p = gameObject()->position();
    // The target is a full position, so z goes to 0 as well, whatever it was.
    moveTween(gameObject()).to({p.x, p.y - 0.2f, 0}).time(0.5f).ease(Ease::EaseOutSine).loop(LoopType::PingPong);
}

void LeftArrowEffect::start() {
    eng::Vec3 p = gameObject()->position();
    moveTween(gameObject()).to({p.x + 0.2f, p.y, 0}).time(0.5f).ease(Ease::EaseOutSine).loop(LoopType::PingPong);
}

}  // namespace game
