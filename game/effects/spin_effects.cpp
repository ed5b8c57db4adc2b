/*
 * Turns objects on a repeating schedule, by random angles or under a finger. The dial notes the
 * difference between the finger's angle and its own at the press, and each drag step subtracts it
 * again, so the dial does not jump when grabbed.
 */
#include "game/effects/spin_effects.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace game {
namespace {

constexpr float kDegrees = 57.29578f;
constexpr float kRotateEvery = 0.0167f;

}  // namespace

void rotation::start() { clickOn(); }

void rotation::rotate() { gameObject()->rotate({xRotation, yRotation, zRotation}); }

void rotation::clickOn() { repeatEvery([this] { rotate(); }, 0, kRotateEvery); }

void rotation::clickOff() { cancelRepeats(); }

void randomParticleRotation::whenEnabled() {
    eng::GameObject* o = gameObject();
    if (x) o->rotate({random().value() * 360, 0, 0});
    if (y) o->rotate({0, random().value() * 360, 0});
    if (z) o->rotate({0, 0, random().value() * 360});
}

float RotateAxix::fingerAngle() const {
    const eng::Camera& camera = world().camera();
    eng::Vec2 centre = camera.worldToScreen(gameObject()->position());
    eng::Vec2 finger = world().input().pointerScreen();
    // Screen y grows downwards; angles are measured with y up, as in the world.
    return std::atan2(centre.y - finger.y, finger.x - centre.x) * kDegrees;
}

void RotateAxix::onPointerDown() {
    log("123");
    float rad = gameObject()->rotationZ() / kDegrees;
    // Sine and cosine bring the dial's angle into -180 to 180: 270 becomes -90.
    baseAngle = fingerAngle() - std::atan2(std::sin(rad), std::cos(rad)) * kDegrees;
}

// Finger at 30 and dial at 10 give a base of 20; a finger moved to 50 sets the dial to 30.
void RotateAxix::onPointerDrag() { gameObject()->setRotationZ(fingerAngle() - baseAngle); }

}  // namespace game
