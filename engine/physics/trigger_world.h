#pragma once
#include <utility>
#include <vector>

namespace eng {

class World;
class BoxCollider;

// Trigger volumes: on every fixed physics step, enter / stay / exit between overlapping
// live boxes of which at least one is a trigger. Stay comes once per step per pair.
class TriggerWorld {
public:
    explicit TriggerWorld(World& world) : world_(world) {}
    void step();
    void forget(const BoxCollider* c);
    void clear() {
        touching_.clear();
        previous_.clear();
    }

private:
    World& world_;
    using Pair = std::pair<BoxCollider*, BoxCollider*>;
    std::vector<Pair> touching_, previous_;
    std::vector<BoxCollider*> boxes_;
};

}  // namespace eng
