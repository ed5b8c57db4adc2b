/*
 * Keeps the enabled pulses of one world in join order and gives the first whose grow still runs,
 * asking each pulse at the moment of the call.
 */
#include "game/core/station/pulse_registry.h"

#include <algorithm>

#include "engine/scene/world.h"
#include "game/core/station/pulse.h"

namespace game {

PulseRegistry& PulseRegistry::of(eng::World& world) { return world.extension<PulseRegistry>(); }

void PulseRegistry::join(const ScaleBtnEffect* pulse) {
    // A second join of the same pulse keeps its earlier place in the order.
    if (std::find(pulses_.begin(), pulses_.end(), pulse) == pulses_.end()) pulses_.push_back(pulse);
}

void PulseRegistry::leave(const ScaleBtnEffect* pulse) { std::erase(pulses_, pulse); }

eng::GameObject* PulseRegistry::first() const {
    return first([](const eng::GameObject&) { return true; });
}

eng::GameObject* PulseRegistry::pulsingObject(const ScaleBtnEffect* pulse) {
    return pulse->pulsing() ? pulse->gameObject() : nullptr;
}

}  // namespace game
