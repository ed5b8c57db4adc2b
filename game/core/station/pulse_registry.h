#pragma once
#include <vector>

namespace eng {
class Behaviour;
class GameObject;
class World;
}  // namespace eng

namespace game {

// What carries the "touch me next" pulse now, in the order the pulses began. A pulse is on
// the list while it is live: it leaves when it is disabled, its object deactivated or
// destroyed, or the scene unloaded, so the list never points at something gone.
class PulseRegistry {
public:
    static PulseRegistry& of(eng::World& world);

    void join(const eng::Behaviour* pulse);
    void leave(const eng::Behaviour* pulse);
    // The object of the earliest pulse still on, or nullptr when nothing pulses.
    eng::GameObject* first() const;
    // The object of the earliest pulse still on whose object `wanted` accepts, or nullptr.
    template <class Pred> eng::GameObject* first(Pred wanted) const;

private:
    static eng::GameObject* objectOf(const eng::Behaviour* pulse);
    std::vector<const eng::Behaviour*> pulses_;
};

template <class Pred> eng::GameObject* PulseRegistry::first(Pred wanted) const {
    for (const eng::Behaviour* pulse : pulses_)
        if (eng::GameObject* o = objectOf(pulse); wanted(*o)) return o;
    return nullptr;
}

}  // namespace game
