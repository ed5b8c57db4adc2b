/*
 * Makes and indexes the objects of the running world, finds them by name or path, runs the
 * behaviours' hooks and frees what was destroyed. One list owns each object made here; the roots,
 * the name index and the lists of behaviours and steppers hold bare pointers into it. A new part
 * is read and listed once, then woken at once or, during a load, left until the scene arrives.
 * Destroying only sets flags: the memory goes in the clean-up, which empties the bare lists before
 * the owning ones.
 */
#include "engine/scene/world.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/lookup_audit.h"
#include "engine/scene/registry.h"

// The world's objects and components: creation, lookups, calls by name, the lifecycle
// hooks of behaviours and the clean-up of what was destroyed.

namespace eng {
namespace {

template <class F> void forSubtree(GameObject* o, F f) {
    f(o);
    for (GameObject* c : o->children()) forSubtree(c, f);
}

}  // namespace

// Members are built in the order the class declares them, so the tweens, input and physics receive
// a world whose later members do not exist yet.
World::World(Platform platform)
    : platform_(std::move(platform)),
      tweens_(*this),
      input_(*this),
      physics_(*this),
      settings_(std::make_unique<nlohmann::json>(nlohmann::json::object())) {
    current_ = this;
    // Built directly and not through createObject, so it is in neither the roots nor the name
    // index and no lookup comes upon it.
    standIn_ = std::make_unique<GameObject>(*this, "(missing)");
    standIn_->missing_ = true;
    standIn_->active_ = false;
}

// The lists of bare pointers are emptied before objects_ frees what they point to. A world
// constructed later may have taken current_, so it is reset only if it still points here.
World::~World() {
    sequences_.clear();
    tweens_.clear();
    physics_.clear();
    behaviours_.clear();
    steppers_.clear();
    pendingStart_.clear();
    roots_.clear();
    byName_.clear();
    objects_.clear();
    if (current_ == this) current_ = nullptr;
}

// Needs a living world: current_ is null before the first is constructed and after the one it
// points to is gone.
World& World::current() { return *current_; }

int World::sceneIndex() const {
    auto it = std::find(chain_.scenes.begin(), chain_.scenes.end(), sceneName_);
    return it == chain_.scenes.end() ? -1 : int(it - chain_.scenes.begin());
}

std::string World::nextOnChain() const { return eng::nextOnChain(chain_, sceneName_, *settings_); }

GameObject* World::createObject(std::string name, GameObject* parent) {
    hierarchyChanged();
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject* o = objects_.back().get();
    byName_.add(o);
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o);
    } else {
        roots_.push_back(o);
    }
    if (loading_) loadingObjects_.push_back(o);
    return o;
}

void World::adoptRoot(GameObject* o) {
    hierarchyChanged();
    if (std::find(roots_.begin(), roots_.end(), o) == roots_.end()) roots_.push_back(o);
}

// The persistent mark goes too, so an object that becomes a root again needs makePersistent anew.
void World::dropRoot(GameObject* o) {
    hierarchyChanged();
    std::erase(roots_, o);
    persistent_.erase(o);
}

// unloadScene looks for the mark on roots only; on a child it does not keep the child from going
// with its root.
void World::makePersistent(GameObject* o) { persistent_.insert(o); }

// "A/B" takes the first active root A, then the first active child B of it. There is no going
// back: if only a second root A has a B, the result is null. A leading or trailing slash gives an
// empty part, which matches only an object with an empty name.
GameObject* World::tryFind(std::string_view what) {
    LookupAudit::heard(LookupAudit::Kind::Name, what);
    if (what.find('/') != std::string_view::npos) {
        size_t start = 0;
        GameObject* at = nullptr;
        while (start <= what.size()) {
            size_t end = what.find('/', start);
            std::string_view part = what.substr(start, end == std::string_view::npos ? what.npos : end - start);
            const std::vector<GameObject*>& pool = at ? at->children() : roots_;
            GameObject* next = nullptr;
            for (GameObject* o : pool)
                if (!o->destroyed() && o->activeSelf() && o->name() == part) { next = o; break; }
            if (!next) return nullptr;
            at = next;
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
        return at;
    }
    return byName_.first(*this, what);
}

GameObject* World::find(std::string_view what) {
    if (GameObject* o = tryFind(what)) return o;
    errorOnce(sceneName_ + ": no active object \"" + std::string(what) + "\"");
    return standIn();
}

bool World::callMethod(GameObject* target, std::string_view method, std::optional<int> arg) {
    if (!target || target->destroyed() || target->missing()) {
        errorOnce(sceneName_ + ": call of " + std::string(method) + " on a missing object");
        return false;
    }
    bool called = false;
    forEachBehaviour(*target, [&](Behaviour& b) {
        const TypeInfo* info = Registry::global().find(b.typeName());
        const MethodInfo* m = info ? info->method(method) : nullptr;
        if (!m || b.destroyed()) return;
        // Set before the range check, so a refused argument still returns true and adds no "no
        // behaviour" error. With a range of 1 to 3 and no argument, 0 is tested, reported and not
        // passed on.
        called = true;
        if (m->takesInt && !m->args.contains(arg.value_or(0))) {
            errorOnce(target->path() + ": " + std::string(method) + " takes " + std::to_string(m->args.min) + " to " +
                      std::to_string(m->args.max) + ", not " + std::to_string(arg.value_or(0)));
            return;
        }
        LookupAudit::Scope scope(b);
        m->call(b, arg.value_or(0));
    });
    if (!called) errorOnce(target->path() + ": no behaviour has a method \"" + std::string(method) + "\"");
    return called;
}

// May be called repeatedly: flags let wake() run once, and whenEnabled() once until activeChanged
// clears its flag. live() is asked again after each hook, as the hook may have switched the
// behaviour off.
void World::wake(Behaviour* b) {
    LookupAudit::Scope scope(*b);
    if (!b->awoken_) {
        b->awoken_ = true;
        b->wake();
    }
    if (b->live() && !b->enabledCalled_) {
        b->enabledCalled_ = true;
        b->whenEnabled();
    }
    // A flag, not a search: a scene of many behaviours wakes in time linear in them.
    if (b->live() && !b->started_ && !b->startQueued_) {
        b->startQueued_ = true;
        pendingStart_.push_back(b);
    }
}

void World::attached(Component* c) {
    // A behaviour enabled again comes back here; its hooks were read, and it was listed,
    // the first time.
    const bool first = !c->hooksRead_;
    if (first) {
        hierarchyChanged();
        c->hooksRead_ = true;
        c->hooks_ = c->hooks();
        if (c->hooks_ & Component::Steps) steppers_.push_back(c);
    }
    if (c->kind() == PartKind::Behaviour) {
        auto* b = static_cast<Behaviour*>(c);
        if (first) behaviours_.push_back(b);
        // During a load the other parts may not exist yet, so waking is left to loadSceneNow.
        if (!loading_ && b->live()) wake(b);
    }
}

// Parts are gathered first and their hooks run afterwards, because a hook may add parts or
// children to the very lists being walked.
void World::activeChanged(GameObject* root, bool nowActive) {
    std::vector<Behaviour*> affected;
    std::vector<AudioSource*> sounds;
    // Only the objects whose own flags are on change their state with the root.
    auto visit = [&](auto& self, GameObject* o) -> void {
        if (o != root && !o->activeSelf()) return;
        for (auto& c : o->components()) {
            if (c->kind() == PartKind::Behaviour && !c->destroyed() && c->enabled())
                affected.push_back(static_cast<Behaviour*>(c.get()));
            if (c->kind() == PartKind::Audio) sounds.push_back(static_cast<AudioSource*>(c.get()));
        }
        for (GameObject* ch : o->children()) self(self, ch);
    };
    visit(visit, root);
    if (nowActive) {
        if (loading_) return;
        for (Behaviour* b : affected)
            if (b->live()) wake(b);
        return;
    }
    for (Behaviour* b : affected)
        if (b->enabledCalled_) {
            // Cleared before the hook, so a nested deactivation does not run it twice, and the
            // next wake calls whenEnabled() again.
            b->enabledCalled_ = false;
            b->whenDisabled();
        }
    for (AudioSource* a : sounds) a->stop();
    sequences_.stopBelow(root);
}

void World::componentDestroyed(Component*) {
    dirty_ = true;
    livenessChanged();
}

void World::objectDestroyed(GameObject* o) {
    dirty_ = true;
    livenessChanged();
    forSubtree(o, [this](GameObject* x) { input_.forget(x); });
}

// The flag is cleared first, so a destruction reported during the sweep is left for the next
// clean-up. Tweens, physics and parts with the ForgetsDestroyed hook are told while the destroyed
// parts are still in memory.
void World::cleanup() {
    if (!dirty_) return;
    dirty_ = false;
    hierarchyChanged();
    tweens_.forgetDestroyed();
    for (auto& o : objects_)
        for (auto& c : o->components_) {
            if (c->destroyed() && c->kind() == PartKind::Collider) physics_.forget(static_cast<BoxCollider*>(c.get()));
            if (!c->destroyed() && (c->hooks_ & Component::ForgetsDestroyed)) c->forgetDestroyed();
        }
    std::erase_if(steppers_, [](Component* c) { return c->destroyed(); });
    std::erase_if(behaviours_, [](Behaviour* b) { return b->destroyed(); });
    std::erase_if(pendingStart_, [](Behaviour* b) { return b->destroyed(); });
    // Frees the parts, so it must follow the three lists above, whose tests read destroyed()
    // through their pointers.
    for (auto& o : objects_) std::erase_if(o->components_, [](const auto& c) { return c->destroyed(); });
    for (auto& o : objects_) {
        if (!o->destroyed()) std::erase_if(o->children_, [](GameObject* c) { return c->destroyed(); });
    }
    std::erase_if(roots_, [this](GameObject* r) {
        if (!r->destroyed()) return false;
        // The set is keyed by address: a mark left behind could pass to a new object given the
        // same memory.
        persistent_.erase(r);
        return true;
    });
    // Objects go last, since the sweeps of children and roots still read them; each leaves the
    // name index just before it is freed.
    std::erase_if(objects_, [this](const auto& o) {
        if (o->destroyed()) byName_.remove(o.get());
        return o->destroyed();
    });
}

}  // namespace eng
