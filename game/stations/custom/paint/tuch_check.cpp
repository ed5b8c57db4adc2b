#include "game/stations/custom/paint/tuch_check.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/world.h"

namespace game {
namespace {

constexpr float kTurnDegrees = -210;
constexpr float kSoundThreshold = 0.85f;

}  // namespace

void TuchCheck::start() {
    hori = 0;
    vert = 0;
}

void TuchCheck::update() {
    const float dt = time().deltaTime;
    hori = world().input().axis("Horizontal") * dt;
    // Once the colour is confirmed the wheel is hidden and there is nothing to turn.
    eng::GameObject* wheel = tryFind("ColorWheel");
    if (!wheel) return;
    wheel->rotate({0, 0, dt * hori * kTurnDegrees});
    if (hori > kSoundThreshold || hori < -kSoundThreshold) {
        eng::AudioSource& sound = find("WheelSound")->audio();
        if (!sound.isPlaying()) sound.play();
    }
}

}  // namespace game
