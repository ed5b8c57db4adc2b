#pragma once
#include <vector>

namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace game {

class ScaleBtnEffect;

// What carries the "touch me next" pulse now, in the order the pulses began. A pulse is on
// the list while it is live: it leaves when it is disabled, its object deactivated or
// destroyed, or the scene unloaded, so the list never points at something gone. A pulse
// whose grow was stopped with its object's tweens stays on the list but is passed over.
class PulseRegistry {
public:
    static PulseRegistry& of(eng::World& world);

    void join(const ScaleBtnEffect* pulse);
    void leave(const ScaleBtnEffect* pulse);
    // The object of the earliest pulse still pulsing, or nullptr when nothing pulses.
    eng::GameObject* first() const;
    // The object of the earliest pulse still pulsing whose object `wanted` accepts, or nullptr.
    template <class Pred> eng::GameObject* first(Pred wanted) const;

private:
    static eng::GameObject* pulsingObject(const ScaleBtnEffect* pulse);
    std::vector<const ScaleBtnEffect*> pulses_;
};

template <class Pred> eng::GameObject* PulseRegistry::first(Pred wanted) const {
    for (const ScaleBtnEffect* pulse : pulses_)
        if (eng::GameObject* o = pulsingObject(pulse); o && wanted(*o)) return o;
    return nullptr;
}

}  // namespace game
