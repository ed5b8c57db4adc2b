/*
 * Keeps the recently pressed objects with their ages and derives each picture's scale from the
 * age. Sounds go through one player object, made at the first press that needs it.
 */
#include "engine/input/press_feedback.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/audio_source.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace eng {

void PressFeedback::pressed(World& world, GameObject* o, bool sounded) {
    // Pressing again restarts the squash and keeps one entry an object, so squashOf can stop at
    // the first match.
    std::erase_if(presses_, [o](const Press& p) { return p.object == o; });
    presses_.push_back({o, 0});
    if (sound.empty() || sounded) return;
    if (!player_) {
        player_ = world.createObject("PressSound");
        player_->keepAcrossLoads();
        auto* a = player_->add<AudioSource>();
        a->sound = sound;
        a->volume = volume;
    }
    player_->audio().play();
}

void PressFeedback::step(float unscaledDt) {
    for (Press& p : presses_) p.age += unscaledDt;
    std::erase_if(presses_, [](const Press& p) { return p.age >= kSeconds; });
}

float PressFeedback::squashOf(const GameObject* o) const {
    for (const Press& p : presses_)
        if (p.object == o) {
            // Small at once, then a springy way back: a little past the resting size, then home.
            float u = std::clamp(p.age / kSeconds, 0.0f, 1.0f);
            // Starts at 0.9, passes 1 at u = 0.2, swells to about 1.036 at u = 0.4 and ends at
            // exactly 1.
            return 1 - kDepth * (1 - u) * (1 - u) * std::cos(2.5f * std::numbers::pi_v<float> * u);
        }
    return 1;
}

void PressFeedback::forget(const GameObject* o) {
    std::erase_if(presses_, [o](const Press& p) { return p.object == o; });
    // A null player makes the next audible press create a new one.
    if (player_ == o) player_ = nullptr;
}

}  // namespace eng
