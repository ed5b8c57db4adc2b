/*
 * Starts the looping tweens that mark an object and keeps the touch-me-next pulses on the world's
 * registry while they are enabled. Whether a listed pulse still pulses is asked of the tween
 * runner, so stopping an object's tweens silences it at once.
 */
#include "game/core/station/pulse.h"

#include "engine/input/button.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/core/station/pulse_registry.h"

namespace game {

void ScalePulse::start() {
    eng::Vec3 s = gameObject()->localScale();
    // The goal is taken from the present scale: an effect removed at 1.03 and added again swings
    // between 1.03 and 1.08.
    scaleTween(gameObject()).x(s.x + 0.05f).y(s.y + 0.05f).time(seconds_).ease(ease_).loop(eng::LoopType::PingPong);
}

bool ScaleBtnEffect::pulsing() const {
    return !started() || world().tweens().hasTween(gameObject(), eng::TweenKind::Scale);
}

void ScaleBtnEffect::whenEnabled() { PulseRegistry::of(world()).join(this); }
void ScaleBtnEffect::whenDisabled() { PulseRegistry::of(world()).leave(this); }

void ButtonEffect::start() {
    rotateTween(gameObject()).z(7).speed(30).ease(eng::Ease::Linear).loop(eng::LoopType::PingPong);
}

void removeEffect(eng::GameObject* object, eng::Behaviour* effect) {
    if (effect) effect->destroy();
    object->world().tweens().stop(object);
}

void armButton(eng::GameObject* button) {
    button->button().setEnabled(true);
    button->addBehaviour("ScaleBtnEffect");
}

}  // namespace game
