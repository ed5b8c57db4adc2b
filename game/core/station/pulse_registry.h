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

private:
    std::vector<const eng::Behaviour*> pulses_;
};

}  // namespace game
