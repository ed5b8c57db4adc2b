#include "engine/physics/trigger_world.h"
#include "engine/scene/lookup_audit.h"

#include <algorithm>

#include "engine/physics/box_collider.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/world.h"

namespace eng {
namespace {

void collect(GameObject* o, std::vector<BoxCollider*>& out) {
    if (!o->activeSelf() || o->destroyed()) return;
    for (auto& c : o->components())
        if (c->kind() == PartKind::Collider && c->enabled() && !c->destroyed())
            out.push_back(static_cast<BoxCollider*>(c.get()));
    for (GameObject* ch : o->children()) collect(ch, out);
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

void TriggerWorld::step() {
    // The step runs 50 times a second: its lists keep their storage from step to step.
    std::vector<BoxCollider*>& all = boxes_;
    all.clear();
    for (GameObject* r : world_.roots()) collect(r, all);
    previous_.swap(touching_);
    std::vector<Pair>& now = touching_;
    now.clear();
    // Most boxes are buttons; without a trigger among them no pair can touch.
    if (std::any_of(all.begin(), all.end(), [](const BoxCollider* c) { return c->isTrigger; })) {
        worldBoxes_.clear();
        for (const BoxCollider* c : all) worldBoxes_.push_back(c->worldBox());
        for (size_t i = 0; i < all.size(); ++i)
            for (size_t j = i + 1; j < all.size(); ++j) {
                BoxCollider *a = all[i], *b = all[j];
                if (!a->isTrigger && !b->isTrigger) continue;
                if (a->gameObject() == b->gameObject()) continue;
                // In hierarchy order, so who hears first never hangs on where the boxes
                // happen to lie in memory.
                if (overlaps(worldBoxes_[i], worldBoxes_[j])) now.emplace_back(a, b);
            }
    }
    const std::vector<Pair>& previous = previous_;
    // A pair keeps one identity whatever the hierarchy order does meanwhile.
    auto in = [](const std::vector<Pair>& pairs, const Pair& p) {
        return std::any_of(pairs.begin(), pairs.end(), [&](const Pair& q) {
            return (q.first == p.first && q.second == p.second) || (q.first == p.second && q.second == p.first);
        });
    };
    auto was = [&](const Pair& p) { return in(previous, p); };
    for (auto& p : now) {
        Phase ph = was(p) ? Phase::Stay : Phase::Enter;
        tell(p.first, p.second, ph);
        tell(p.second, p.first, ph);
    }
    // A pair ends with an exit only when the boxes moved apart; one destroyed, disabled or
    // deactivated stops reporting at once.
    for (auto& p : previous)
        if (!in(now, p) && p.first->live() && p.second->live()) {
            tell(p.first, p.second, Phase::Exit);
            tell(p.second, p.first, Phase::Exit);
        }
}

void TriggerWorld::forget(const BoxCollider* c) {
    std::erase_if(touching_, [c](const auto& p) { return p.first == c || p.second == c; });
}

}  // namespace eng
