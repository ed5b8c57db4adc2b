/*
 * Turns objects by an angle scaled with the frame time, so the speed does not depend on the frame
 * rate.
 */
#include "game/effects/turners.h"

#include "engine/core/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace game {
namespace {

// -20 * 25 is -500 degrees a second, so a frame of 0.02 s turns the wheel by -10.
void rollWheel(eng::Behaviour& b, float deltaTime) { b.gameObject()->rotate({0, 0, deltaTime * -20 * 25}); }

}  // namespace

void startRotate::update() { gameObject()->rotate({0, 0, time().deltaTime * -30}); }

void TyreRotate::update() { rollWheel(*this, time().deltaTime); }

void PTyreRotate::start() { cars_ = find("Cars"); }

void PTyreRotate::update() {
    if (world().tweens().hasTween(cars_)) rollWheel(*this, time().deltaTime);
}

}  // namespace game
