#pragma once
#include <set>
#include <utility>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/scene/hierarchy_index.h"

namespace eng {

class World;

// Trigger volumes: on every fixed physics step, enter / stay / exit between overlapping
// live boxes of which at least one is a trigger. Stay comes once per step per pair.
class TriggerWorld {
public:
    explicit TriggerWorld(World& world);
    void step();
    // Every enabled box of an object active in the hierarchy, in hierarchy order, into `out`.
    // Listed again only when the hierarchy or what is live has changed since the last time.
    void liveBoxes(std::vector<BoxCollider*>& out);
    void forget(const BoxCollider* c);
    void clear() {
        touching_.clear();
        previous_.clear();
    }

private:
    World& world_;
    using Pair = std::pair<BoxCollider*, BoxCollider*>;
    std::vector<Pair> touching_, previous_;
    std::set<Pair> previousKeys_, nowKeys_;  // the pairs, each as (lower, higher) address
    HierarchyIndex withBoxes_;  // the objects that have a box
    std::vector<BoxCollider*> boxes_;
    std::vector<BoxCollider*> live_;  // the last list of live boxes, and the versions it is of
    std::uint64_t liveHierarchy_ = 0, liveLiveness_ = 0;
    std::vector<size_t> triggers_;  // indices into boxes_ of the triggers
    std::vector<BoxCollider::Box> worldBoxes_;  // of boxes_, in the same order
};

}  // namespace eng
