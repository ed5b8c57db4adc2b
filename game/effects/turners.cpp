#include "game/effects/turners.h"

#include "engine/core/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace game {
namespace {

void rollWheel(eng::Behaviour& b, float deltaTime) { b.gameObject()->rotate({0, 0, deltaTime * -20 * 25}); }

}  // namespace

void startRotate::update() { gameObject()->rotate({0, 0, time().deltaTime * -30}); }

void TyreRotate::update() { rollWheel(*this, time().deltaTime); }

void PTyreRotate::update() {
    // Looked up every frame: the shown car's group is the active "Cars" of the scene.
    if (world().tweens().hasTween(find("Cars"))) rollWheel(*this, time().deltaTime);
}

}  // namespace game
