/*
 * Blinks sprites by switching their alpha between 0 and 1 in endless coroutines that `start`
 * launches. The waits hand control back to the engine; without them the loops would never return.
 */
#include "game/effects/blink_effects.h"

#include "engine/core/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"

namespace game {

void ReadyEffect::start() { startSequence(blink()); }

eng::Task ReadyEffect::blink() {
    for (;;) {
        co_await eng::wait(0.2f);
        gameObject()->sprite().setColor({1, 1, 1, 1});
        co_await eng::wait(0.2f);
        gameObject()->sprite().setColor({1, 1, 1, 0});
    }
}

void BlinkEffect::start() { startSequence(blink()); }

eng::Task BlinkEffect::blink() {
    for (;;) {
        gameObject()->sprite().setColor({1, 1, 1, 0});
        // Overwrites the field before each wait, so a value set from outside lasts only until the
        // next spell.
        time = random().value();
        co_await eng::wait(time);
        gameObject()->sprite().setColor({1, 1, 1, 1});
        time = random().value();
        co_await eng::wait(time);
    }
}

}  // namespace game
