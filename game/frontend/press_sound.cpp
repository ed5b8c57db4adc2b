/*
 * Sets the name and volume of the sound in the input's press feedback.
 */
#include "game/frontend/press_sound.h"

#include "engine/scene/world.h"

namespace game {

void installPressSound(eng::World& world) {
    eng::PressFeedback& press = world.input().pressFeedback();
    press.sound = "tap";
    press.volume = 0.6f;
}

}  // namespace game
