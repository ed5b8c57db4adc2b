#include "game/core/station/pulse_registry.h"

#include <algorithm>

#include "engine/scene/behaviour.h"
#include "engine/scene/world.h"

namespace game {

PulseRegistry& PulseRegistry::of(eng::World& world) { return world.extension<PulseRegistry>(); }

void PulseRegistry::join(const eng::Behaviour* pulse) {
    if (std::find(pulses_.begin(), pulses_.end(), pulse) == pulses_.end()) pulses_.push_back(pulse);
}

void PulseRegistry::leave(const eng::Behaviour* pulse) { std::erase(pulses_, pulse); }

eng::GameObject* PulseRegistry::first() const {
    return first([](const eng::GameObject&) { return true; });
}

eng::GameObject* PulseRegistry::objectOf(const eng::Behaviour* pulse) { return pulse->gameObject(); }

}  // namespace game
