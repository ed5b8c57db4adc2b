#include "engine/physics/trigger_world.h"
#include "engine/scene/lookup_audit.h"

#include <algorithm>
#include <set>

#include "engine/physics/box_collider.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/world.h"

namespace eng {
namespace {

bool hasBox(const GameObject& o) {
    for (auto& c : o.components())
        if (c->kind() == PartKind::Collider) return true;
    return false;
}

enum class Phase { Enter, Stay, Exit };

void tell(BoxCollider* self, BoxCollider* other, Phase phase) {
    forEachBehaviour(*self->gameObject(), [&](Behaviour& b) {
        if (!b.live() || other->destroyed()) return;
        LookupAudit::Scope scope(b);
        if (phase == Phase::Enter) b.onTriggerEnter(*other);
        else if (phase == Phase::Stay) b.onTriggerStay(*other);
        else b.onTriggerExit(*other);
    });
}

}  // namespace

TriggerWorld::TriggerWorld(World& world) : world_(world), withBoxes_(hasBox) {}

void TriggerWorld::liveBoxes(std::vector<BoxCollider*>& out) {
    if (liveHierarchy_ != world_.hierarchyVersion() || liveLiveness_ != world_.livenessVersion()) {
        liveHierarchy_ = world_.hierarchyVersion();
        liveLiveness_ = world_.livenessVersion();
        live_.clear();
        for (GameObject* o : withBoxes_.objects(world_)) {
            if (!HierarchyIndex::reached(*o)) continue;
            for (auto& c : o->components())
                if (c->kind() == PartKind::Collider && c->enabled() && !c->destroyed())
                    live_.push_back(static_cast<BoxCollider*>(c.get()));
        }
    }
    out.assign(live_.begin(), live_.end());
}

void TriggerWorld::step() {
    // The step runs 50 times a second: its lists keep their storage from step to step.
    std::vector<BoxCollider*>& all = boxes_;
    liveBoxes(all);
    previous_.swap(touching_);
    std::vector<Pair>& now = touching_;
    now.clear();
    // Only pairs with a trigger in them can touch: each box is paired with the triggers
    // after it (and a trigger with every box after it), so a scene of many buttons costs
    // little. Pairs come in hierarchy order, so who hears first never hangs on where the
    // boxes happen to lie in memory.
    triggers_.clear();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i]->isTrigger) triggers_.push_back(i);
    if (!triggers_.empty()) {
        worldBoxes_.clear();
        for (const BoxCollider* c : all) worldBoxes_.push_back(c->worldBox());
        auto pair = [&](size_t i, size_t j) {
            if (all[i]->gameObject() != all[j]->gameObject() && overlaps(worldBoxes_[i], worldBoxes_[j]))
                now.emplace_back(all[i], all[j]);
        };
        for (size_t i = 0; i < all.size(); ++i) {
            if (all[i]->isTrigger) {
                for (size_t j = i + 1; j < all.size(); ++j) pair(i, j);
            } else {
                for (auto t = std::upper_bound(triggers_.begin(), triggers_.end(), i); t != triggers_.end(); ++t) pair(i, *t);
            }
        }
    }
    // A pair keeps one identity whatever the hierarchy order does meanwhile.
    auto key = [](const Pair& p) -> Pair { return std::minmax(p.first, p.second); };
    auto keys = [&](const std::vector<Pair>& pairs, std::set<Pair>& out) {
        out.clear();
        for (const Pair& p : pairs) out.insert(key(p));
    };
    keys(previous_, previousKeys_);
    keys(now, nowKeys_);
    for (auto& p : now) {
        Phase ph = previousKeys_.count(key(p)) ? Phase::Stay : Phase::Enter;
        tell(p.first, p.second, ph);
        tell(p.second, p.first, ph);
    }
    // A pair ends with an exit only when the boxes moved apart; one destroyed, disabled or
    // deactivated stops reporting at once.
    for (auto& p : previous_)
        if (!nowKeys_.count(key(p)) && p.first->live() && p.second->live()) {
            tell(p.first, p.second, Phase::Exit);
            tell(p.second, p.first, Phase::Exit);
        }
}

void TriggerWorld::forget(const BoxCollider* c) {
    std::erase_if(touching_, [c](const auto& p) { return p.first == c || p.second == c; });
}

}  // namespace eng
